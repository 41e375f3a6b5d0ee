// The GLES2 renderer on hand-made draw lists: how quads fall into draw calls, the pixels they give
// on a surfaceless Mesa context, the GPU copies of textures, and a lost context.

#include "batches.h"
#include "gl_fixture.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gles2_test {
namespace {

// --- batching, no GL ---------------------------------------------------------------------------

TEST(Batches, RunsOfOneTextureAndBlendShareADrawCall) {
    // Quads and expected batches keep plain pointers to these textures, so the store must outlive
    // them. It is a deque, so making b leaves a at its address.
    textures tx;
    const texture& a = tx.solid(4, 4, red);
    const texture& b = tx.solid(4, 4, blue);
    texture empty;  // a texture whose pixels the cache let go of
    struct expected {
        const texture* image;
        blend_mode blend;
        // Both count the quads that were kept, not places in the input list: in the case with
        // quads left out, the kept ones are the first and fifth listed, yet the batch is first 0,
        // count 2.
        std::uint32_t first, count;
    };
    struct case_ {
        const char* name;
        std::vector<draw_quad> quads;
        // The most quads one batch may take. 100 is more than any list here holds, so only the
        // case with 2 splits: five quads give 2, 2 and 1, starting at 0, 2 and 4.
        std::uint32_t max_quads;
        std::vector<expected> batches;
    };
    const auto add = blend_mode::additive;
    const auto alpha = blend_mode::alpha;
    // White with alpha 0, so a quad tinted with it can only be dropped for its opacity.
    const auto clear = colour8{255, 255, 255, 0};
    // Its corners still cover 4 x 4 pixels; the empty source rectangle alone must be enough to
    // leave it out.
    draw_quad no_source = quad(a, 0, 0, 4, 4);
    no_source.src_w = 0;
    const std::vector<case_> cases = {
        {"one texture: one run",
         {quad(a, 0, 0, 4, 4), quad(a, 4, 0, 4, 4), quad(a, 8, 0, 4, 4)},
         100,
         {{&a, alpha, 0, 3}}},
        {"another texture or another blend starts a run; coming back starts one again",
         {quad(a, 0, 0, 4, 4), quad(a, 0, 0, 4, 4), quad(b, 0, 0, 4, 4), quad(a, 0, 0, 4, 4, white, add),
          quad(a, 0, 0, 4, 4, white, add), quad(a, 0, 0, 4, 4)},
         100,
         {{&a, alpha, 0, 2}, {&b, alpha, 2, 1}, {&a, add, 3, 2}, {&a, alpha, 5, 1}}},
        {"quads that show nothing are left out and do not part a run",
         {quad(a, 0, 0, 4, 4), quad(b, 0, 0, 4, 4, clear), quad(empty, 0, 0, 4, 4), no_source, quad(a, 0, 0, 4, 4)},
         100,
         {{&a, alpha, 0, 2}}},
        {"a run longer than a draw call takes is split",
         {quad(a, 0, 0, 4, 4), quad(a, 0, 0, 4, 4), quad(a, 0, 0, 4, 4), quad(a, 0, 0, 4, 4), quad(a, 0, 0, 4, 4)},
         2,
         {{&a, alpha, 0, 2}, {&a, alpha, 2, 2}, {&a, alpha, 4, 1}}},
        {"nothing to draw", {}, 100, {}},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<engine::gles2::detail::vertex> vertices;
        std::vector<engine::gles2::detail::batch> batches;
        engine::gles2::detail::add_batches(c.quads, vertices, batches, c.max_quads);
        // Stops here on a mismatch, because the loop below indexes the expected batches by the
        // actual count.
        ASSERT_EQ(batches.size(), c.batches.size());
        std::uint32_t quads = 0;
        for (std::size_t i = 0; i < batches.size(); ++i) {
            EXPECT_EQ(batches[i].image, c.batches[i].image) << "batch " << i;
            EXPECT_EQ(batches[i].blend, c.batches[i].blend) << "batch " << i;
            EXPECT_EQ(batches[i].first, c.batches[i].first) << "batch " << i;
            EXPECT_EQ(batches[i].count, c.batches[i].count) << "batch " << i;
            quads += batches[i].count;
        }
        // Four vertices for each kept quad, and none for a dropped one: the case that lists five
        // and keeps two must end with 8, not 20.
        EXPECT_EQ(vertices.size(), quads * 4U);
    }
}

TEST(Batches, ASecondCallAppendsRunsOfItsOwn) {
    // The backdrop and the clipped picture are two calls: a run never joins quads of both.
    textures tx;
    const texture& a = tx.solid(4, 4, red);
    std::vector<engine::gles2::detail::vertex> vertices;
    std::vector<engine::gles2::detail::batch> batches;
    engine::gles2::detail::add_batches({quad(a, 0, 0, 4, 4), quad(a, 4, 0, 4, 4)}, vertices, batches);
    engine::gles2::detail::add_batches({quad(a, 8, 0, 4, 4)}, vertices, batches);
    // Same texture and blend in both calls, so a single call would have made one run of the three
    // quads.
    ASSERT_EQ(batches.size(), 2U);
    // Counted from the start of the shared vertex list, not from the second call: the two quads
    // already there put this run at 2.
    EXPECT_EQ(batches[1].first, 2U);
    EXPECT_EQ(batches[1].count, 1U);
    EXPECT_EQ(vertices.size(), 12U);
}

TEST(Batches, VerticesTakeTheCornersInOrderAndTheSourceAsTextureCoordinates) {
    textures tx;
    const texture& t = tx.solid(100, 50, red);
    draw_quad q = quad(t, 0, 0, 1, 1, colour8{1, 2, 3, 4});
    // On a 100 x 50 texture the source spans x 25 to 75 and y 10 to 30, which gives u 0.25 to 0.75
    // and v 0.2 to 0.6.
    q.src_x = 25;
    q.src_y = 10;
    q.src_w = 50;
    q.src_h = 20;
    // mirrored left to right, as a flipped sprite gives it
    q.corners = {engine::point{30, 5}, engine::point{10, 5}, engine::point{10, 15}, engine::point{30, 15}};
    std::vector<engine::gles2::detail::vertex> v;
    std::vector<engine::gles2::detail::batch> b;
    engine::gles2::detail::add_batches({q}, v, b);
    ASSERT_EQ(v.size(), 4U);
    // Texture coordinates go by the corner's index, not by its position: the first corner takes u
    // 0.25 though it lies on the right at x 30, and that is what mirrors the picture.
    const float expected[4][4] = {
        {30, 5, 0.25F, 0.2F}, {10, 5, 0.75F, 0.2F}, {10, 15, 0.75F, 0.6F}, {30, 15, 0.25F, 0.6F}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, expected[i][0]) << "corner " << i;
        EXPECT_FLOAT_EQ(v[i].y, expected[i][1]) << "corner " << i;
        EXPECT_FLOAT_EQ(v[i].u, expected[i][2]) << "corner " << i;
        EXPECT_FLOAT_EQ(v[i].v, expected[i][3]) << "corner " << i;
        EXPECT_EQ(v[i].tint, (colour8{1, 2, 3, 4})) << "corner " << i;
    }
}

TEST_F(gles2, ClearsTheWholeOutputDrawsTheBackdropAndClipsQuadsToTheViewport) {
    // The quad covers the whole output, so wherever red is missing it was the viewport that cut it
    // off.
    draw_list l = list_of({quad(tx_.solid(2, 2, red), 0, 0, out_w, out_h)});
    // Inside are x 8 to 55 and y 4 to 43. The probes at (8, 4) and (55, 43) are the opposite
    // corner pixels of that area, while x 56, y 3 and y 44 are the first pixels beyond its edges.
    l.viewport = {8, 4, 48, 40};
    l.clear = {10, 20, 30, 255};
    // the host's band on the left, and a quad of it reaching into the picture: the picture covers it
    l.backdrop = {quad(tx_.solid(2, 2, blue), 0, 0, 12, out_h)};
    const engine::image shot = shoot(l);
    struct probe {
        int x, y;
        colour8 expected;
    };
    // The probe at (10, 24) lies both in the backdrop band, x 0 to 11, and in the viewport; red
    // there shows that the picture is drawn after the backdrop. Blue at (0, 0) and (7, 24) shows
    // that the viewport does not clip the backdrop.
    for (const probe& p : {probe{0, 0, blue}, probe{7, 24, blue}, probe{8, 4, red}, probe{10, 24, red},
                           probe{32, 24, red}, probe{55, 43, red}, probe{56, 24, l.clear}, probe{32, 3, l.clear},
                           probe{32, 44, l.clear}, probe{63, 47, l.clear}}) {
        EXPECT_TRUE(near(at(shot, p.x, p.y), p.expected))
            << "at (" << p.x << ", " << p.y << "): " << at(shot, p.x, p.y) << ", expected " << p.expected;
    }
    // The backdrop's quad is counted along with the picture's.
    EXPECT_EQ(renderer_->last_frame().quads, 2U);
    EXPECT_EQ(renderer_->last_frame().draw_calls, 2U);
}

TEST_F(gles2, TintsBlendsAndSourcesShowAsTheListSays) {
    const texture& w = tx_.solid(4, 4, white);
    const texture& r = tx_.solid(4, 4, red);
    const texture& b = tx_.solid(4, 4, blue);
    const texture& g = tx_.solid(4, 4, green);
    // left half red, right half blue
    const texture& halves = tx_.make(8, 4, [](int x, int) { return x < 4 ? red : blue; });
    // Swapping the left and right corners, top and bottom, leaves each corner index with its
    // texture coordinate, so the blue half lands on the left of the output.
    draw_quad mirrored = quad(halves, 0, 0, out_w, out_h);
    std::swap(mirrored.corners[0], mirrored.corners[1]);
    std::swap(mirrored.corners[2], mirrored.corners[3]);
    draw_quad right_half = quad(halves, 0, 0, out_w, out_h);
    right_half.src_x = 4;
    right_half.src_w = 4;
    // The rectangle given here is only a placeholder; the next line replaces all four corners. The
    // diamond is centred on (32, 24) and reaches 20 pixels each way. The probe at (14, 8) is
    // inside its bounding box but outside its edges, so drawing the box instead would fail.
    draw_quad diamond = quad(r, 0, 0, 1, 1);
    diamond.corners = {engine::point{32, 4}, engine::point{52, 24}, engine::point{32, 44}, engine::point{12, 24}};
    const auto add = blend_mode::additive;
    struct case_ {
        const char* name;
        std::vector<draw_quad> quads;
        int x, y;
        // near() compares red, green and blue within 2 and ignores alpha, so the last number of
        // each expected colour is not checked.
        colour8 expected;
    };
    // An alpha of 128 weighs about 0.502: red over blue gives 255 x 0.502 = 128 red and 255 x
    // 0.498 = 127 blue. Additive blending scales only what is added, so green at that weight gives
    // 128 while the red below stays 255.
    const std::vector<case_> cases = {
        {"a tint multiplies the texels", {quad(w, 0, 0, out_w, out_h, {255, 128, 0, 255})}, 32, 24, {255, 128, 0, 255}},
        {"half opacity over the black clear",
         {quad(r, 0, 0, out_w, out_h, {255, 255, 255, 128})},
         32,
         24,
         {128, 0, 0, 255}},
        {"half opacity over another quad",
         {quad(b, 0, 0, out_w, out_h), quad(r, 0, 0, out_w, out_h, {255, 255, 255, 128})},
         32,
         24,
         {128, 0, 127, 255}},
        {"later quads draw on top", {quad(b, 0, 0, out_w, out_h), quad(r, 0, 0, 32, out_h)}, 10, 24, red},
        {"additive adds",
         {quad(r, 0, 0, out_w, out_h), quad(g, 0, 0, out_w, out_h, white, add)},
         32,
         24,
         {255, 255, 0, 255}},
        {"additive weighs by alpha",
         {quad(r, 0, 0, out_w, out_h), quad(g, 0, 0, out_w, out_h, {255, 255, 255, 128}, add)},
         32,
         24,
         {255, 128, 0, 255}},
        {"mirrored corners mirror the picture", {mirrored}, 8, 24, blue},
        {"mirrored corners mirror the picture (other side)", {mirrored}, 56, 24, red},
        {"a source rectangle takes only its texels", {right_half}, 8, 24, blue},
        {"corners turned: inside the diamond", {diamond}, 32, 24, red},
        {"corners turned: outside the diamond", {diamond}, 14, 8, black},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::image shot = shoot(list_of(c.quads));
        EXPECT_TRUE(near(at(shot, c.x, c.y), c.expected)) << at(shot, c.x, c.y) << ", expected " << c.expected;
    }
    // Checked once after the loop, since the cases share one renderer and its warnings pile up in
    // the fixture.
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(gles2, QuadsSharingATextureAndABlendTakeOneDrawCall) {
    const texture& a = tx_.solid(4, 4, red);
    const texture& b = tx_.solid(4, 4, blue);
    const auto add = blend_mode::additive;
    renderer_->draw(list_of({quad(a, 0, 0, 8, 8), quad(a, 8, 0, 8, 8), quad(a, 16, 0, 8, 8), quad(b, 0, 8, 8, 8),
                             quad(a, 0, 16, 8, 8, white, add), quad(a, 8, 16, 8, 8, white, add)}));
    EXPECT_EQ(renderer_->last_frame().quads, 6U);
    // Three a quads, one b quad, then two additive a quads: the change of blend parts a's quads as
    // much as the change of texture does.
    EXPECT_EQ(renderer_->last_frame().draw_calls, 3U);
    // Uploads go by texture, not by run: a is drawn in two runs from one copy.
    EXPECT_EQ(renderer_->last_frame().uploads, 2U);
}

TEST_F(gles2, RunsPastTheReachOfSixteenBitIndicesDrawTheirOwnQuads) {
    // 16-bit indices reach max_batch_quads quads from where the attributes point: a run that
    // crosses that reach moves them, and the run after it is found from the new place.
    const texture& g = tx_.solid(4, 4, green);
    const texture& r = tx_.solid(4, 4, red);
    const texture& b = tx_.solid(4, 4, blue);
    constexpr std::uint32_t reach = engine::gles2::detail::max_batch_quads;
    // Two short of the reach, so the four red quads that follow straddle it, two on each side, and
    // the blue one lies wholly past it.
    std::vector<draw_quad> quads(reach - 2, quad(g, 0, 0, 8, out_h));
    for (const float x : {16.0F, 24.0F, 32.0F, 40.0F}) {  // quads reach - 2 to reach + 1
        quads.push_back(quad(r, x, 0, 8, 24));
    }
    quads.push_back(quad(b, 48, 0, 16, out_h));
    const engine::image shot = shoot(list_of(std::move(quads)));
    struct probe {
        int x, y;
        colour8 expected;
    };
    // x 20 and 28 fall on the red quads before the reach, 36 and 44 on those past it. (12, 24) and
    // (44, 36) are places no quad covers, where one drawn from the wrong vertices could show.
    for (const probe& p : {probe{4, 24, green}, probe{12, 24, black}, probe{20, 10, red}, probe{28, 10, red},
                           probe{36, 10, red}, probe{44, 10, red}, probe{44, 36, black}, probe{56, 24, blue}}) {
        EXPECT_TRUE(near(at(shot, p.x, p.y), p.expected))
            << "at (" << p.x << ", " << p.y << "): " << at(shot, p.x, p.y) << ", expected " << p.expected;
    }
    // One call each for green, red and blue: the red run crosses the reach without being split, as
    // its own four quads are few enough for one call.
    EXPECT_EQ(renderer_->last_frame().draw_calls, 3U);
}

TEST_F(gles2, EveryFrameDrawsItsOwnVerticesHoweverManyThereAre) {
    // The vertex buffers are written in turns: a frame never draws an earlier frame's vertices,
    // and one busier than the last that wrote its buffer grows it.
    const texture& r = tx_.solid(4, 4, red);
    struct frame {
        const char* name;
        int column;  // of eight, 8 pixels wide: where this frame's quads lie
        int quads;   // stacked there, the last on top
    };
    // Each frame has a column to itself, so vertices left from an earlier frame would colour a
    // column expected to be black. The counts go up and down to meet buffers both too small and
    // larger than needed; 300 quads are 1200 vertices.
    constexpr frame frames[] = {
        {"first", 0, 1},
        {"second", 1, 40},
        {"third", 2, 1},
        {"fourth, busier than the first", 3, 300},
        {"fifth, fewer than the second", 4, 2},
        {"sixth", 5, 1},
        {"seventh, after the busiest", 6, 1},
    };
    for (const frame& f : frames) {
        SCOPED_TRACE(f.name);
        // Every quad of a frame is the same, so the count changes how much is written to the
        // buffer but not the picture.
        std::vector<draw_quad> quads(static_cast<std::size_t>(f.quads),
                                     quad(r, static_cast<float>(f.column * 8), 0, 8, out_h));
        const engine::image shot = shoot(list_of(std::move(quads)));
        // Column 7 is used by no frame and must stay black throughout.
        for (int column = 0; column < 8; ++column) {
            const colour8 expected = column == f.column ? red : black;
            EXPECT_TRUE(near(at(shot, column * 8 + 4, 24), expected))
                << "column " << column << ": " << at(shot, column * 8 + 4, 24) << ", expected " << expected;
        }
    }
}

TEST_F(gles2, GpuCopiesFollowTheirTextures) {
    texture& a = tx_.solid(4, 4, red);
    const texture& b = tx_.solid(8, 2, green);
    // The list points at the textures, so the same list sees the later changes to a without being
    // made again.
    draw_list both = list_of({quad(a, 0, 0, 32, out_h), quad(b, 32, 0, 32, out_h)});

    renderer_->draw(both);
    EXPECT_EQ(renderer_->last_frame().uploads, 2U);
    EXPECT_EQ(renderer_->texture_count(), 2U);
    // 16 texels each, at 4 bytes a texel: 128 bytes.
    EXPECT_EQ(renderer_->texture_bytes(), (4U * 4U + 8U * 2U) * 4U);
    renderer_->draw(both);
    EXPECT_EQ(renderer_->last_frame().uploads, 0U) << "drawn again, nothing uploads";

    // loaded again: new pixels upload and show
    tx_.reload(a, blue);
    // Asked before any draw: the answer turns false as soon as the texture's generation moves on,
    // not when the new pixels go up.
    EXPECT_FALSE(renderer_->holds(a));
    engine::image shot = shoot(both);
    // Only a's; the copy of b is still current.
    EXPECT_EQ(renderer_->last_frame().uploads, 1U);
    EXPECT_TRUE(near(at(shot, 10, 10), blue)) << at(shot, 10, 10);

    // a's pixels gone: a frame that still lists it draws nothing of it, and its copy goes
    a.pixels = {};
    // The generation moves on with the emptied pixels, as it does on a reload, to mark the old
    // copy as out of date.
    ++a.generation;
    renderer_->draw(both);
    EXPECT_EQ(renderer_->texture_count(), 1U);
    EXPECT_TRUE(renderer_->holds(b));
}

TEST_F(gles2, CopiesNoFrameDrewForAWhileAreReleased) {
    const texture& a = tx_.solid(4, 4, red);
    const texture& b = tx_.solid(4, 4, blue);
    renderer_->set_idle_frames(3);
    renderer_->draw(list_of({quad(a, 0, 0, 8, 8), quad(b, 8, 0, 8, 8)}));
    draw_list only_b = list_of({quad(b, 8, 0, 8, 8)});
    // The limit is inclusive: with 3 idle frames allowed, a's copy outlives three draws without it
    // and goes in the fourth, below.
    for (int frame = 1; frame <= 3; ++frame) {
        renderer_->draw(only_b);
        EXPECT_TRUE(renderer_->holds(a)) << "after " << frame << " frames without it";
    }
    renderer_->draw(only_b);
    EXPECT_FALSE(renderer_->holds(a)) << "undrawn for more than 3 frames";
    EXPECT_TRUE(renderer_->holds(b));
    renderer_->draw(list_of({quad(a, 0, 0, 8, 8)}));
    EXPECT_EQ(renderer_->last_frame().uploads, 1U) << "drawn again, it uploads anew";
}

TEST_F(gles2, AnImageTooLargeForTheGpuIsSaidOnceAndTheRestDraws) {
    GLint max_side = 0;
    // The limit is asked of the context in use, so the image is one texel too wide on whatever GPU
    // runs this. A height of 1 keeps its memory small.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_side);
    const texture& huge = tx_.solid(max_side + 1, 1, green);
    const texture& r = tx_.solid(4, 4, red);
    draw_list l = list_of({quad(r, 0, 0, 32, out_h), quad(huge, 32, 0, 32, out_h)});
    // Drawn here and again by shoot(), so the single warning expected below covers two frames.
    renderer_->draw(l);
    const engine::image shot = shoot(l);
    EXPECT_TRUE(near(at(shot, 10, 10), red));
    EXPECT_TRUE(near(at(shot, 50, 10), black)) << at(shot, 50, 10);
    ASSERT_EQ(warnings_.size(), 1U);
    EXPECT_NE(warnings_[0].find("more than the GPU's largest texture"), std::string::npos) << warnings_[0];
}

TEST_F(gles2, ALostContextIsForgottenAndTheNextDrawRebuildsEverything) {
    const texture& r = tx_.solid(4, 4, red);
    draw_list l = list_of({quad(r, 0, 0, out_w, out_h)});
    renderer_->draw(l);
    ASSERT_TRUE(renderer_->ready());

    // The context goes with every object in it; the new one hands out the same names again.
    context_.reset();
    std::string error;
    context_ = salon::testing::surfaceless_context::create(out_w, out_h, error);
    ASSERT_TRUE(context_ && context_->make_current(error)) << error;
    // Made before context_lost() is called, because its name may equal one the renderer held in
    // the old context; deleting by the old names would then take this texture.
    GLuint hosts_texture = 0;  // the host's own texture, in the new context
    glGenTextures(1, &hosts_texture);
    // A generated name becomes a texture only once it is bound; without this, glIsTexture() below
    // would answer false whatever the renderer did.
    glBindTexture(GL_TEXTURE_2D, hosts_texture);

    renderer_->context_lost();
    EXPECT_FALSE(renderer_->ready());
    EXPECT_EQ(renderer_->texture_count(), 0U);
    const engine::image shot = shoot(l);
    EXPECT_TRUE(renderer_->ready());
    // The texture itself has not changed; it uploads again because its copy went with the old
    // context.
    EXPECT_EQ(renderer_->last_frame().uploads, 1U);
    EXPECT_TRUE(near(at(shot, 32, 24), red)) << at(shot, 32, 24);
    EXPECT_EQ(glIsTexture(hosts_texture), GL_TRUE) << "forgetting deleted a name of the new context";
}

// Without a context current the shaders cannot be made: said once however many frames try, and
// nothing drawn; a new context after context_lost starts afresh, and a second failure in it is said
// again.
TEST_F(gles2, ShadersThatCannotBeMadeAreSaidOnceAContext) {
    const texture& r = tx_.solid(4, 4, red);
    draw_list l = list_of({quad(r, 0, 0, out_w, out_h)});
    const std::string said = "the GLES2 renderer draws nothing: no shader object (is a GL context current?)";
    const auto lose_context = [&] {
        context_.reset();  // the thread is left with no current context
        renderer_->context_lost();
    };

    lose_context();
    for (int i = 0; i < 3; ++i) {
        renderer_->draw(l);
    }
    EXPECT_FALSE(renderer_->ready());
    // Draws that could not get their shaders are not counted as frames.
    EXPECT_EQ(renderer_->frames(), 0U);
    EXPECT_EQ(warnings_, std::vector<std::string>{said});

    std::string error;
    context_ = salon::testing::surfaceless_context::create(out_w, out_h, error);
    ASSERT_TRUE(context_ && context_->make_current(error)) << error;
    // The failure is remembered for the context it happened in, so the renderer has to be told of
    // the new one before it tries again.
    renderer_->context_lost();
    const engine::image shot = shoot(l);
    EXPECT_TRUE(renderer_->ready());
    EXPECT_TRUE(near(at(shot, 32, 24), red)) << at(shot, 32, 24);
    // Still the first warning alone: the draw that worked adds none.
    EXPECT_EQ(warnings_.size(), 1U);

    lose_context();
    renderer_->draw(l);
    renderer_->draw(l);
    EXPECT_EQ(warnings_, (std::vector<std::string>{said, said}));

    // TearDown() calls glGetError() and then destroys the renderer, so the test must not end with
    // the thread lacking a context.
    ASSERT_TRUE((context_ = salon::testing::surfaceless_context::create(out_w, out_h, error)) &&
                context_->make_current(error))
        << error;
    renderer_->context_lost();  // for the fixture's closing checks, in a context
}

}  // namespace
}  // namespace gles2_test
