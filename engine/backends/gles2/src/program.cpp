/*
 * Builds the GL program that draws the quads: both shaders are compiled, attached and linked, then
 * the places of their inputs are looked up by name and handed to the caller. A step that fails
 * deletes the objects made so far and passes the driver's log up as text. All of it needs a
 * current GL context.
 */
#include "program.h"

#include <vector>

namespace engine::gles2::detail {

namespace {

// Scales output pixels to clip space and shifts the origin to the top left. For a 768 x 1024
// output `u_to_clip` is (2/768, -2/1024), so pixel (0, 0) lands at (-1, 1) and (768, 1024) at (1,
// -1).
constexpr const char* vertex_source = R"(#version 100
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_tint;
uniform vec2 u_to_clip;
varying mediump vec2 v_uv;
varying lowp vec4 v_tint;
void main() {
    v_uv = a_uv;
    v_tint = a_tint;
    gl_Position = vec4(a_position * u_to_clip + vec2(-1.0, 1.0), 0.0, 1.0);
}
)";

constexpr const char* fragment_source = R"(#version 100
precision mediump float;
uniform sampler2D u_image;
varying mediump vec2 v_uv;
varying lowp vec4 v_tint;
void main() {
    gl_FragColor = texture2D(u_image, v_uv) * v_tint;
}
)";

std::string info_log(GLuint object, bool is_program) {
    GLint length = 0;
    if (is_program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // GL counts the closing null in the length, so 1 also means an empty log.
    if (length <= 1) {
        return "no log";
    }
    std::vector<char> text(static_cast<std::size_t>(length));
    if (is_program) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return {text.data()};
}

// Returns a shader the caller must delete, or 0 with `error` set and no shader left.
GLuint compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    if (shader == 0) {
        error = "no shader object (is a GL context current?)";
        return 0;
    }
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log is read before the delete, since it belongs to the shader object.
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader does not compile: " + info_log(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

bool make_quad_program(quad_program& out, std::string& error) {
    out = {};
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex_source, error);
    if (vs == 0) {
        return false;
    }
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_source, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute 0 must be one that is always enabled (WebGL and some drivers insist).
    glBindAttribLocation(program, 0, "a_position");
    glLinkProgram(program);
    // The program keeps what it needs; the shaders go once it is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "the shaders do not link: " + info_log(program, true);
        glDeleteProgram(program);
        return false;
    }
    out.program = program;
    out.position = glGetAttribLocation(program, "a_position");
    out.uv = glGetAttribLocation(program, "a_uv");
    out.tint = glGetAttribLocation(program, "a_tint");
    out.to_clip = glGetUniformLocation(program, "u_to_clip");
    out.image = glGetUniformLocation(program, "u_image");
    // A location is -1 when the linked program has no active input of that name. The renderer
    // casts attribute locations to unsigned, so a negative one must not get through.
    if (out.position < 0 || out.uv < 0 || out.tint < 0 || out.to_clip < 0 || out.image < 0) {
        error = "the linked program lacks one of its inputs";
        glDeleteProgram(program);
        // The fields were already filled in, so they are cleared to keep the deleted program's
        // name from the caller.
        out = {};
        return false;
    }
    return true;
}

}  // namespace engine::gles2::detail
