// The game's words in every language, one table: each English text of the manifest (on a button,
// a sign, or said by a voice line) with its translation into each other language and where the
// words come from.
//
// The translations are our own, written for young children: the everyday word a child hears at
// home or reads on a toy box, short enough for a button, in capitals where the English is (Turkish
// keeps its dotted capital İ). Arabic voice lines carry their vowel marks, which espeak-ng needs to
// say them right; the Arabic and Chinese signs are written as they are printed, without them.
#include <array>
#include <stdexcept>
#include <string>

#include <engine/languages.h>

#include "assetgen/languages.hpp"

namespace assetgen {
namespace {

// Languages after English, in the order of painted_languages().
constexpr std::size_t others = 11;

// One row of the word table, built at compile time. Its views point at string literals, so they
// stay valid for the whole run and can be handed out without copying.
struct phrase {
    // The key that translated() looks up, compared byte for byte, with capitals and punctuation
    // counting: "LASH" and "LASHES" are separate rows, and "Wow!" does not match "WOW!". If two
    // rows shared a key, the first would win.
    std::string_view english;
    // es, fr, de, it, pt-BR, nl, pl, tr, ru, ar, zh-Hans
    std::array<std::string_view, others> in;
    std::string_view from;
};

// The array takes its length from the rows, so a new text needs just a new row. Inside a row,
// position alone tells the language: all eleven translations must be there, in the order of
// `table` after English. A twelfth would not compile, but a row with too few would, leaving empty
// words for the last languages.
constexpr std::array phrases{
    // ---- the signs and buttons
    phrase{"Beauty Salon",
           {"Salón de Belleza", "Salon de Beauté", "Schönheitssalon", "Salone di Bellezza", "Salão de Beleza",
            "Schoonheidssalon", "Salon Piękności", "Güzellik Salonu", "Салон красоты", "صالون التجميل", "美容院"},
           "the name on a beauty parlour's shop sign"},
    phrase{"MORE",
           {"MÁS", "PLUS", "MEHR", "ALTRO", "MAIS", "MEER", "WIĘCEJ", "DAHA", "ЕЩЁ", "المزيد", "更多"},
           "the \"more\" of a list of more games"},
    phrase{"GAMES",
           {"JUEGOS", "JEUX", "SPIELE", "GIOCHI", "JOGOS", "SPELLEN", "GRY", "OYUNLAR", "ИГРЫ", "ألعاب", "游戏"},
           "the plural of the everyday word for a game"},
    phrase{"PLAY",
           {"JUGAR", "JOUER", "SPIELEN", "GIOCA", "JOGAR", "SPELEN", "GRAJ", "OYNA", "ИГРАТЬ", "العب", "开始"},
           "the start button of a children's game (Chinese games say \"start\")"},
    phrase{"SPA",
           {"SPA", "SPA", "SPA", "SPA", "SPA", "SPA", "SPA", "SPA", "СПА", "سبا", "水疗"},
           "the loan word every language uses for a spa; Chinese says \"water care\""},
    phrase{"MAKEUP",
           {"MAQUILLAJE", "MAQUILLAGE", "SCHMINKE", "TRUCCO", "MAQUIAGEM", "MAKE-UP", "MAKIJAŻ", "MAKYAJ", "МАКИЯЖ",
            "مكياج", "化妆"},
           "the everyday word for make-up"},
    phrase{"DRESS UP",
           {"VESTIR", "HABILLAGE", "ANZIEHEN", "VESTITI", "VESTIR", "AANKLEDEN", "PRZEBIERANKI", "GİYİNME", "НАРЯДЫ",
            "الأزياء", "换装"},
           "the name dress-up games go by in each language"},
    phrase{"NEXT",
           {"SIGUIENTE", "SUIVANT", "WEITER", "AVANTI", "PRÓXIMO", "VERDER", "DALEJ", "İLERİ", "ДАЛЕЕ", "التالي",
            "下一步"},
           "the \"next\" of a wizard's or a game's button"},
    phrase{"BACK",
           {"ATRÁS", "RETOUR", "ZURÜCK", "INDIETRO", "VOLTAR", "TERUG", "WSTECZ", "GERİ", "НАЗАД", "رجوع", "返回"},
           "the \"back\" of a wizard's or a game's button"},
    phrase{"DONE",
           {"LISTO", "FINI", "FERTIG", "FATTO", "PRONTO", "KLAAR", "GOTOWE", "TAMAM", "ГОТОВО", "تم", "完成"},
           "what a child says when she has finished"},
    phrase{"EYELINER",
           {"DELINEADOR", "EYE-LINER", "EYELINER", "EYELINER", "DELINEADOR", "EYELINER", "EYELINER", "EYELINER",
            "ПОДВОДКА", "كحل", "眼线"},
           "the name on the cosmetic's box (Arabic: kohl)"},
    phrase{"LASHES",
           {"PESTAÑAS", "CILS", "WIMPERN", "CIGLIA", "CÍLIOS", "WIMPERS", "RZĘSY", "KİRPİK", "РЕСНИЦЫ", "رموش", "睫毛"},
           "the everyday word for eyelashes"},
    phrase{
        "SHADOW",
        {"SOMBRA", "OMBRE", "LIDSCHATTEN", "OMBRETTO", "SOMBRA", "OOGSCHADUW", "CIENIE", "FAR", "ТЕНИ", "ظلال", "眼影"},
        "the name on an eye shadow palette"},
    phrase{"LIPSTICK",
           {"LABIAL", "ROUGE À LÈVRES", "LIPPENSTIFT", "ROSSETTO", "BATOM", "LIPPENSTIFT", "SZMINKA", "RUJ", "ПОМАДА",
            "أحمر شفاه", "口红"},
           "the name on a lipstick's box"},
    phrase{"BLUSH",
           {"RUBOR", "BLUSH", "ROUGE", "BLUSH", "BLUSH", "BLOS", "RÓŻ", "ALLIK", "РУМЯНА", "أحمر خدود", "腮红"},
           "the name on a blush compact"},
    phrase{"BROWS",
           {"CEJAS", "SOURCILS", "BRAUEN", "SOPRACCIGLIA", "SOBRANCELHAS", "WENKBRAUWEN", "BRWI", "KAŞLAR", "БРОВИ",
            "حواجب", "眉毛"},
           "the everyday word for eyebrows"},
    phrase{"DRESS",
           {"VESTIDO", "ROBE", "KLEID", "VESTITO", "VESTIDO", "JURK", "SUKIENKA", "ELBİSE", "ПЛАТЬЕ", "فستان", "裙子"},
           "the everyday word for a girl's dress"},
    phrase{"HAIR",
           {"PELO", "COIFFURE", "FRISUR", "CAPELLI", "CABELO", "HAAR", "FRYZURA", "SAÇ", "ПРИЧЁСКА", "شعر", "发型"},
           "hair or hair style, as a child says it"},
    phrase{"NECKLACE",
           {"COLLAR", "COLLIER", "KETTE", "COLLANA", "COLAR", "KETTING", "NASZYJNIK", "KOLYE", "ОЖЕРЕЛЬЕ", "قلادة",
            "项链"},
           "the everyday word for a necklace"},
    phrase{"EARRINGS",
           {"PENDIENTES", "BOUCLES D'OREILLES", "OHRRINGE", "ORECCHINI", "BRINCOS", "OORBELLEN", "KOLCZYKI", "KÜPE",
            "СЕРЬГИ", "أقراط", "耳环"},
           "the everyday word for earrings"},
    phrase{"SHOES",
           {"ZAPATOS", "CHAUSSURES", "SCHUHE", "SCARPE", "SAPATOS", "SCHOENEN", "BUTY", "AYAKKABI", "ТУФЛИ", "أحذية",
            "鞋子"},
           "the everyday word for shoes (Russian: a girl's shoes)"},
    phrase{"HAIR NET",
           {"REDECILLA", "RÉSILLE", "HAARNETZ", "RETINA", "REDINHA", "HAARNETJE", "SIATKA", "SAÇ FİLESİ", "СЕТКА",
            "شبكة شعر", "发网"},
           "the name a hair net is sold by"},
    phrase{"FLOWERS",
           {"FLORES", "FLEURS", "BLUMEN", "FIORI", "FLORES", "BLOEMEN", "KWIATY", "ÇİÇEKLER", "ЦВЕТЫ", "زهور", "花朵"},
           "the plural of the everyday word for a flower"},

    // ---- labels on the tools
    phrase{"SOAP",
           {"JABÓN", "SAVON", "SEIFE", "SAPONE", "SABONETE", "ZEEP", "MYDŁO", "SABUN", "МЫЛО", "صابون", "香皂"},
           "the word on a bar of soap"},
    phrase{"NOSE",
           {"NARIZ", "NEZ", "NASE", "NASO", "NARIZ", "NEUS", "NOS", "BURUN", "НОС", "أنف", "鼻贴"},
           "the nose on a box of nose strips (Chinese: \"nose strips\")"},
    phrase{"LASH",
           {"RÍMEL", "MASCARA", "MASCARA", "MASCARA", "RÍMEL", "MASCARA", "TUSZ", "RİMEL", "ТУШЬ", "ماسكارا", "睫毛膏"},
           "the name on a mascara's tube"},

    // ---- the voice lines
    phrase{"Welcome!",
           {"¡Bienvenida!", "Bienvenue !", "Willkommen!", "Benvenuta!", "Bem-vinda!", "Welkom!", "Witaj!",
            "Hoş geldin!", "Добро пожаловать!", "أَهْلاً وَسَهْلاً!", "欢迎！"},
           "the greeting said to a girl who comes in"},
    phrase{"Wow!",
           {"¡Guau!", "Waouh !", "Wow!", "Wow!", "Uau!", "Wauw!", "Łał!", "Vay!", "Ух ты!", "واو!", "哇塞！"},
           "the cry of wonder children use"},
    phrase{"Cool!",
           {"¡Genial!", "Génial !", "Toll!", "Fantastico!", "Legal!", "Gaaf!", "Super!", "Harika!", "Класс!", "رائِع!",
            "真酷！"},
           "what children say when they like something"},
    phrase{"Pretty!",
           {"¡Qué bonita!", "Très jolie !", "Hübsch!", "Che carina!", "Que linda!", "Mooi!", "Ślicznie!", "Çok güzel!",
            "Красиво!", "جَمِيلَة!", "真漂亮！"},
           "said of a girl who looks pretty"},
    phrase{"Oh, wow!",
           {"¡Oh, guau!", "Oh, waouh !", "Oh, wow!", "Oh, wow!", "Nossa!", "O, wauw!", "O, łał!", "Vay canına!",
            "Ого-го!", "يا سَلام!", "哇哦！"},
           "a bigger cry of wonder"},
    phrase{"Be careful!",
           {"¡Ten cuidado!", "Attention !", "Vorsicht!", "Attenzione!", "Cuidado!", "Pas op!", "Uważaj!", "Dikkat et!",
            "Осторожно!", "اِنْتَبِهِي!", "小心！"},
           "the warning a grown-up gives a child"},
    phrase{"Oh no!",
           {"¡Oh, no!", "Oh non !", "Oh nein!", "Oh no!", "Ah, não!", "O nee!", "O nie!", "Olamaz!", "Ой, нет!",
            "أوه، لا!", "哦，不！"},
           "the cry when something goes wrong"},
};

// Comfortaa has the Latin and Cyrillic letters of every European language here; Arabic and Chinese
// take Debian's Noto, in their bold cuts. The voices are espeak-ng's own for each language, with
// the same young female variant as the English.
constexpr std::array<painted_language, others + 1> table{{
    {"en", "Comfortaa", "fonts-comfortaa", "en-us+f4"},
    {"es", "Comfortaa", "fonts-comfortaa", "es+f4"},
    {"fr", "Comfortaa", "fonts-comfortaa", "fr+f4"},
    {"de", "Comfortaa", "fonts-comfortaa", "de+f4"},
    {"it", "Comfortaa", "fonts-comfortaa", "it+f4"},
    {"pt-BR", "Comfortaa", "fonts-comfortaa", "pt-br+f4"},
    {"nl", "Comfortaa", "fonts-comfortaa", "nl+f4"},
    {"pl", "Comfortaa", "fonts-comfortaa", "pl+f4"},
    {"tr", "Comfortaa", "fonts-comfortaa", "tr+f4"},
    {"ru", "Comfortaa", "fonts-comfortaa", "ru+f4"},
    {"ar", "Noto Sans Arabic", "fonts-noto-core", "ar+f4"},
    {"zh-Hans", "Noto Sans CJK SC", "fonts-noto-cjk", "cmn+f4"},
}};

// The painter's languages are the engine's, in its order: each folder it writes is one the engine reads.
constexpr bool same_as_the_engine() {
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Codes are compared place by place, so the same languages in another order fail too.
        if (table[i].code != engine::languages.at(i)) {
            return false;
        }
    }
    // The loop walks only this table, so a language the engine has beyond its end would go
    // unnoticed there; comparing the sizes catches it.
    return table.size() == engine::languages.size();
}
// Adding, removing or moving a language in the engine stops the build here until `table` follows.
// Only the codes are compared: the column of each phrase has to be moved by hand to the same
// place, or the words of one language come out under another.
static_assert(same_as_the_engine());

// Turns a language code into its place in `table`, which painted() and translated() both build on.
// The match is exact, so "pt-BR" is found and "pt-br" is not.
std::size_t index_of(std::string_view code) {
    // An empty code stands for English, the same place that "en" gives.
    if (code.empty()) {
        return 0;
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].code == code) {
            return i;
        }
    }
    // An unknown code stops the caller instead of falling back on English, which would put English
    // words where another language was asked for.
    throw std::out_of_range("no language " + std::string(code));
}

}  // namespace

// The span looks into a constant table that lives as long as the program, so callers may keep it.
// English comes first, and language_rows() relies on that.
std::span<const painted_language> painted_languages() { return table; }

// An empty code gives the English entry, and an unknown one throws std::out_of_range from
// index_of(). The reference stays valid for the whole run.
const painted_language& painted(std::string_view code) { return table[index_of(code)]; }

// Finds the language first, then the phrase by a plain search from the top, so an unknown code
// throws even when the text is unknown too. A translation is a view of a literal, but for English
// the caller's own view comes back and lasts only as long as the caller's text.
std::string_view translated(std::string_view code, std::string_view english) {
    const std::size_t i = index_of(code);
    // English needs no row, so a text absent from the table passes here and shows up as missing
    // only when another language is asked for.
    if (i == 0) {
        return english;
    }
    for (const phrase& p : phrases) {
        if (p.english == english) {
            // `table` counts English as 0 while `in` starts with Spanish, hence the minus one:
            // "de" is at 3, so "PLAY" gives in[2], "SPIELEN".
            return p.in[i - 1];
        }
    }
    throw std::out_of_range("no translation of \"" + std::string(english) + "\"");
}

// Gives the English keys alone, in table order. The views point at the literals, so they outlast
// the vector.
std::vector<std::string_view> translated_texts() {
    std::vector<std::string_view> out;
    out.reserve(phrases.size());
    for (const phrase& p : phrases) {
        out.push_back(p.english);
    }
    return out;
}

// Tells whether a manifest entry changes with the language: it needs a text, and must be either an
// image or a sound made by the voice routine. A text on any other kind of entry does not count.
bool has_words(const asset_entry& e) {
    return !e.text.empty() && (e.kind == asset_kind::image || e.sound == sound_routine::voice);
}

// Repeats each manifest row that has words once for each language after English, grouped by
// language: 3 such rows give 33, the Spanish ones first. A copy keeps its name and its entry, so
// the entries must still be valid once `base` is gone.
std::vector<asset_row> language_rows() {
    const std::vector<asset_row> base = manifest_rows();
    std::vector<asset_row> out;
    // The first language is left out because the manifest's own texts are already English.
    for (const painted_language& lang : painted_languages().subspan(1)) {
        for (const asset_row& row : base) {
            if (has_words(*row.entry)) {
                out.push_back(row);
                // The language is set on the copy, so `base` stays unchanged for the next round.
                out.back().language = lang.code;
            }
        }
    }
    return out;
}

// Copies of one row share a name, and the language folder keeps them apart: "sign.png" stays as it
// is with no language and becomes "de/sign.png" for "de". Only an empty language gives the bare
// name; "en" would give a folder of its own.
std::string pack_path(const asset_row& row) {
    return row.language.empty() ? row.name : std::string(row.language) + "/" + row.name;
}

}  // namespace assetgen
