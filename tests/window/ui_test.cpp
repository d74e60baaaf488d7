// The UI as a player meets it, with no window: where things land on phone and desktop screens,
// which widget a press reaches, what fills show, and how fingers keep their roles.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "render/font_atlas.h"
#include "render/touch_controls.h"
#include "render/ui_fill.h"
#include "render/ui_input.h"
#include "render/ui_layout.h"
#include "render/ui_navigation.h"
#include "render/ui_renderer.h"
#include "window_fixture.h"

namespace sf {
namespace {

using test::FixtureGame;
namespace fs = std::filesystem;

const UiNode& nodeOf(const std::vector<UiNode>& nodes, const GameObject* o) {
    for (const UiNode& n : nodes)
        if (n.object == o) return n;
    throw std::runtime_error("no UI node for " + o->path());
}

Vec2 centreOf(const UiNode& n) { return n.toPixels(n.size * 0.5f); }

TEST(UiLayout, AnchorsKeepCornersAndCentreOnPhoneAndDesktopScreens) {
    FixtureGame g("Play");
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    const Vec2 screens[] = {{1280, 720}, {2400, 1080}, {2520, 1080}, {1024, 768}, {1920, 1200}};
    for (Vec2 s : screens) {
        const auto nodes = layoutUi(g.engine().scene(), s);
        const float k = canvasScale(s, {1920, 1080});
        SCOPED_TRACE(std::to_string(int(s.x)) + "x" + std::to_string(int(s.y)));
        // The crosshair sits at the centre at its reference size.
        const UiNode& cross = nodeOf(nodes, g.find("/Canvas/Crosshair"));
        EXPECT_NEAR(centreOf(cross).x, s.x / 2, 0.01f);
        EXPECT_NEAR(centreOf(cross).y, s.y / 2, 0.01f);
        EXPECT_NEAR(cross.toPixels({24, 0}).x - cross.toPixels({0, 0}).x, 24 * k, 0.01f);
        // The coins stay 40 x 30 reference units from the top right corner.
        const UiNode& coins = nodeOf(nodes, g.find("/Canvas/Coins"));
        const Vec2 topRight = coins.toPixels(coins.size);
        EXPECT_NEAR(topRight.x, s.x - 40 * k, 0.01f);
        EXPECT_NEAR(topRight.y, 30 * k, 0.01f);
        // The stretched fill covers its bar exactly.
        const UiNode& back = nodeOf(nodes, g.find("/Canvas/HealthBack"));
        const UiNode& fill = nodeOf(nodes, g.find("/Canvas/HealthBack/HealthFill"));
        EXPECT_EQ(fill.size, back.size);
        EXPECT_NEAR(back.toPixels({0, 0}).x, 40 * k, 0.01f);
        EXPECT_NEAR(back.toPixels({0, 0}).y, s.y - 40 * k, 0.01f);
        // Everything is on screen, whatever the shape.
        for (const UiNode& n : nodes) {
            const Vec2 a = n.toPixels({0, 0}), b = n.toPixels(n.size);
            EXPECT_GE(std::min(a.x, b.x), -0.01f);
            EXPECT_LE(std::max(a.x, b.x), s.x + 0.01f);
        }
    }
}

TEST(UiLayout, ScaleAndInactiveObjectsAreHonoured) {
    FixtureGame g("Play");
    GameObject* cross = g.find("/Canvas/Crosshair");
    cross->transform().setLocalScale({2, 2, 1});
    auto nodes = layoutUi(g.engine().scene(), {1920, 1080});
    const UiNode& n = nodeOf(nodes, cross);
    EXPECT_NEAR(n.toPixels({24, 0}).x - n.toPixels({0, 0}).x, 48, 0.01f) << "scaled about its pivot";
    EXPECT_NEAR(centreOf(n).x, 960, 0.01f);
    cross->setActive(false);
    nodes = layoutUi(g.engine().scene(), {1920, 1080});
    for (const UiNode& m : nodes) EXPECT_NE(m.object, cross);
}

struct DialogUi : ::testing::Test {
    FixtureGame g{"Dialog"};
    Vec2 screen{1280, 720};
    UiInput ui;
    std::vector<UiNode> nodes() const { return layoutUi(g.game->engine().scene(), screen); }
    Vec2 at(const std::string& path, Vec2 fraction = {0.5f, 0.5f}) {
        const auto ns = nodes();
        const UiNode& n = nodeOf(ns, g.find(path));
        return n.toPixels(n.size * fraction);
    }
    void click(Vec2 p) {
        ui.pointerDown(UiInput::kMouse, p, nodes());
        ui.pointerUp(UiInput::kMouse, p, nodes());
    }
    bool active(const std::string& path) { return g.find(path)->activeSelf(); }
};

TEST_F(DialogUi, OnlyTheTopmostWidgetGetsAClick) {
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    // The resume button lies exactly over a button behind the dialog's panel.
    EXPECT_EQ(at("/Canvas/Dialog/ResumeButton"), at("/Canvas/Hud/BehindButton"));
    click(at("/Canvas/Dialog/ResumeButton"));
    EXPECT_TRUE(active("/Canvas/Marks/Resumed"));
    EXPECT_FALSE(active("/Canvas/Marks/BehindClicked"));

    // The panel blocks presses on what lies under it too.
    g.find("/Canvas/Dialog")->setActive(false);
    click(at("/Canvas/Hud/BehindButton"));
    EXPECT_FALSE(active("/Canvas/Marks/BehindClicked"));
    g.find("/Canvas/Panel")->setActive(false);
    click(at("/Canvas/Hud/BehindButton"));
    EXPECT_TRUE(active("/Canvas/Marks/BehindClicked"));
}

TEST_F(DialogUi, AButtonClicksOnReleaseOverItOnlyAndNotWhenDisabled) {
    auto* resume = g.get<Button>("/Canvas/Dialog/ResumeButton");
    const Vec2 p = at("/Canvas/Dialog/ResumeButton");
    EXPECT_TRUE(ui.pointerDown(UiInput::kMouse, p, nodes()));
    EXPECT_TRUE(ui.isPressed(resume));
    ui.pointerMove(UiInput::kMouse, {5, 5}, nodes());
    EXPECT_FALSE(ui.isPressed(resume)) << "dragged off: drawn released";
    ui.pointerUp(UiInput::kMouse, {5, 5}, nodes());
    EXPECT_FALSE(active("/Canvas/Marks/Resumed")) << "released elsewhere: no click";

    resume->interactable = false;
    EXPECT_TRUE(ui.pointerDown(UiInput::kMouse, p, nodes())) << "a disabled button still takes the press";
    ui.pointerUp(UiInput::kMouse, p, nodes());
    EXPECT_FALSE(active("/Canvas/Marks/Resumed"));
    EXPECT_FALSE(active("/Canvas/Marks/BehindClicked")) << "and it does not fall through";
}

TEST_F(DialogUi, ToggleSliderAndInputField) {
    auto* toggle = g.get<Toggle>("/Canvas/Dialog/MusicToggle");
    click(at("/Canvas/Dialog/MusicToggle"));
    EXPECT_TRUE(toggle->isOn());
    click(at("/Canvas/Dialog/MusicToggle"));
    EXPECT_FALSE(toggle->isOn());

    auto* slider = g.get<Slider>("/Canvas/Dialog/Volume");
    ui.pointerDown(7, at("/Canvas/Dialog/Volume", {0.25f, 0.5f}), nodes());
    EXPECT_NEAR(slider->value(), 0.25f, 0.01f);
    ui.pointerMove(7, at("/Canvas/Dialog/Volume", {1.5f, 0.5f}), nodes());
    EXPECT_FLOAT_EQ(slider->value(), 1.0f) << "a drag past the end stops at the maximum";
    ui.pointerUp(7, {0, 0}, nodes());

    auto* field = g.get<InputField>("/Canvas/Dialog/NameField");
    ui.textInput("ignored");
    EXPECT_EQ(field->text(), "") << "no focus, no typing";
    click(at("/Canvas/Dialog/NameField"));
    ASSERT_EQ(ui.focused(), field);
    ui.textInput("Zoë Kowalsk");  // 12 bytes: the limit
    ui.textInput("i");
    EXPECT_EQ(field->text(), "Zoë Kowalsk");
    ui.backspace();
    ui.backspace();
    ui.backspace();
    ui.backspace();
    ui.backspace();
    ui.backspace();
    ui.backspace();
    ui.backspace();
    ui.backspace();
    EXPECT_EQ(field->text(), "Zo") << "backspace removes whole characters";
    click(at("/Canvas/Dialog/Title"));  // a press elsewhere ends the edit
    EXPECT_EQ(ui.focused(), nullptr);
}

TEST_F(DialogUi, KeysWalkOnlyWhatAPlayerCouldPressAndActivateIt) {
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    UiNavigation nav;
    EXPECT_EQ(nav.focused(), nullptr) << "no focus is shown before a key";
    ASSERT_TRUE(nav.command(NavCommand::Next, nodes(), ui));
    Component* first = nav.focused();
    ASSERT_NE(first, nullptr);
    // Tab goes round every reachable widget once and comes back; the button under the dialog is never one.
    std::vector<Component*> seen{first};
    for (int i = 0; i < 10 && (nav.command(NavCommand::Next, nodes(), ui), nav.focused() != first); ++i)
        seen.push_back(nav.focused());
    EXPECT_EQ(seen.size(), reachableWidgets(nodes()).size());
    for (Component* c : seen) EXPECT_NE(&c->gameObject(), g.find("/Canvas/Hud/BehindButton"));
    nav.command(NavCommand::Previous, nodes(), ui);
    EXPECT_EQ(nav.focused(), seen.back()) << "Shift+Tab goes back round";

    // Enter on a focused button clicks it; on a toggle flips it; on a field gives it the keyboard.
    auto focusOn = [&](const std::string& path) {
        for (int i = 0; i < 10 && &nav.focused()->gameObject() != g.find(path); ++i)
            nav.command(NavCommand::Next, nodes(), ui);
        return &nav.focused()->gameObject() == g.find(path);
    };
    ASSERT_TRUE(focusOn("/Canvas/Dialog/ResumeButton"));
    nav.command(NavCommand::Activate, nodes(), ui);
    EXPECT_TRUE(active("/Canvas/Marks/Resumed"));
    auto* toggle = g.get<Toggle>("/Canvas/Dialog/MusicToggle");
    const bool was = toggle->isOn();
    ASSERT_TRUE(focusOn("/Canvas/Dialog/MusicToggle"));
    nav.command(NavCommand::Activate, nodes(), ui);
    EXPECT_NE(toggle->isOn(), was);
    ASSERT_TRUE(focusOn("/Canvas/Dialog/NameField"));
    nav.command(NavCommand::Activate, nodes(), ui);
    EXPECT_EQ(ui.focused(), g.get<InputField>("/Canvas/Dialog/NameField"));
    ui.unfocus();

    // Left and right step a focused slider by a tenth of its range instead of moving on.
    auto* slider = g.get<Slider>("/Canvas/Dialog/Volume");
    ASSERT_TRUE(focusOn("/Canvas/Dialog/Volume"));
    slider->setValue(slider->minValue);
    nav.command(NavCommand::Right, nodes(), ui);
    EXPECT_NEAR(slider->value(), slider->minValue + (slider->maxValue - slider->minValue) / 10, 1e-4);
    EXPECT_EQ(nav.focused(), slider);

    // Arrows go to the nearest widget that way; from the top row, up has nowhere to go and stays.
    ASSERT_TRUE(focusOn("/Canvas/Dialog/ResumeButton"));
    const Vec2 from = at("/Canvas/Dialog/ResumeButton");
    nav.command(NavCommand::Down, nodes(), ui);
    const auto ns = nodes();
    EXPECT_GT(centreOf(nodeOf(ns, &nav.focused()->gameObject())).y, from.y) << "down is further down the screen";

    // Back without a BackAction on screen leaves the key to the game.
    EXPECT_FALSE(nav.command(NavCommand::Back, nodes(), ui));
    nav.hide();
    EXPECT_EQ(nav.focused(), nullptr) << "a pointer hides the ring";
}

TEST_F(DialogUi, BackRunsTheTopmostBackAction) {
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    // One on the panel behind, one on the dialog: the dialog's wins while it is open.
    auto bind = [&](const std::string& on, const std::string& mark) {
        auto& back = g.find(on)->addComponent<BackAction>();
        back.onBack.push_back(BoundCall{g.find(mark), nullptr, nullptr, false, Value(true)});  // SetActive(true)
    };
    bind("/Canvas/Panel", "/Canvas/Marks/BehindClicked");
    bind("/Canvas/Dialog", "/Canvas/Marks/Resumed");
    // While a dialog that can be backed out of is up, the focus stays inside it.
    const auto ns = nodes();
    const auto inDialog = reachableWidgets(ns);
    ASSERT_FALSE(inDialog.empty());
    for (const UiNode* n : inDialog) EXPECT_EQ(n->object->parent(), g.find("/Canvas/Dialog")) << n->object->path();
    UiNavigation nav;
    EXPECT_TRUE(nav.command(NavCommand::Back, nodes(), ui));
    EXPECT_TRUE(active("/Canvas/Marks/Resumed"));
    EXPECT_FALSE(active("/Canvas/Marks/BehindClicked"));
    g.find("/Canvas/Dialog")->setActive(false);
    EXPECT_TRUE(nav.command(NavCommand::Back, nodes(), ui));
    EXPECT_TRUE(active("/Canvas/Marks/BehindClicked"));
}

TEST(UiFill, VisibleAreaFollowsTheAmountForEveryMethod) {
    const Vec2 size{200, 100};
    for (const char* method : {"horizontal", "vertical", "radial"})
        for (float amount : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f, 1.5f, -1.0f}) {
            const float want = std::clamp(amount, 0.0f, 1.0f);
            const auto tris = fillTriangles(method, amount, size);
            const float area = trianglesArea(tris) / (size.x * size.y);
            if (std::string(method) == "radial" && want > 0 && want < 1) {
                // A clock hand sweeps a rectangle unevenly; a quarter is exactly a quarter.
                if (want == 0.25f || want == 0.5f) EXPECT_NEAR(area, want, 1e-3f) << method << " " << amount;
                else EXPECT_NEAR(area, want, 0.12f) << method << " " << amount;
            } else {
                EXPECT_NEAR(area, want, 1e-3f) << method << " " << amount;
            }
            for (const FillVertex& v : tris) {
                EXPECT_GE(v.pos.x, -1e-3f);
                EXPECT_LE(v.pos.x, size.x + 1e-3f);
                EXPECT_GE(v.uv.y, -1e-4f);
                EXPECT_LE(v.uv.y, 1 + 1e-4f);
            }
        }
    // A radial quarter is the top right: clockwise from twelve o'clock.
    for (const FillVertex& v : fillTriangles("radial", 0.25f, size)) {
        EXPECT_GE(v.pos.x, 100 - 1e-3f);
        EXPECT_GE(v.pos.y, 50 - 1e-3f);
    }
    // The image keeps its fill within 0..1 whatever it is given.
    Image img;
    img.setFillAmount(3);
    EXPECT_EQ(img.fillAmount(), 1.0f);
    img.setFillAmount(-0.5f);
    EXPECT_EQ(img.fillAmount(), 0.0f);
}

TEST(UiText, LayoutWrapsAlignsAndMeasures) {
    FontCache fonts;
    float scale = 0;
    const FontAtlas* a = fonts.get(UiRenderer::fontFile(nullptr, nullptr, false), 32, scale);
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(scale, 1);
    const TextLayout one = layoutText(*a, "Coins: 1250", 1, 0, HAlign::Left);
    EXPECT_EQ(one.quads.size(), 10u) << "one quad per visible glyph, none for the space";
    EXPECT_GT(one.width, 100);
    EXPECT_NEAR(one.height, a->lineHeight(), 0.01f);
    const TextLayout wrapped = layoutText(*a, "Coins: 1250", 1, one.width * 0.7f, HAlign::Left);
    EXPECT_NEAR(wrapped.height, 2 * a->lineHeight(), 0.01f);
    const TextLayout right = layoutText(*a, "1250", 1, 400, HAlign::Right);
    EXPECT_NEAR(right.quads.back().x1, 400, 4);
    const TextLayout lines = layoutText(*a, "a\nb\n", 1, 0, HAlign::Center);
    EXPECT_NEAR(lines.height, 3 * a->lineHeight(), 0.01f);
    // Unknown code points and broken UTF-8 still draw something rather than vanish.
    EXPECT_EQ(layoutText(*a, "\xE4\xB8\xAD\xFF", 1, 0, HAlign::Left).quads.size(), 2u);
    // A bold text with no font of its own uses DejaVu Sans Bold.
    EXPECT_EQ(UiRenderer::fontFile(nullptr, nullptr, true).filename(), "DejaVuSans-Bold.ttf");
    // A broken font file is reported, not a crash.
    TempFolder d;
    std::ofstream(d.path() / "bad.ttf") << "not a font";
    EXPECT_EQ(fonts.get(d.path() / "bad.ttf", 20, scale), nullptr);
}

// The quads of `utf8` after making room for its characters, as a player's name would be drawn.
TextLayout laidOut(FontCache& fonts, std::string_view utf8, float boxWidth = 0,
                   TextOverflow overflow = TextOverflow::Wrap) {
    float scale = 0;
    FontAtlas* a = fonts.get(UiRenderer::fontFile(nullptr, nullptr, false), 32, scale, utf8);
    if (!a) throw std::runtime_error("no default font");
    return layoutText(*a, utf8, 1, boxWidth, HAlign::Left, overflow);
}

TEST(UiText, NamesInEveryScriptFindAGlyph) {
    FontCache fonts;
    // Where '?' is now: the atlas repacks as new characters arrive.
    auto isQuestionMark = [&](const GlyphQuad& q) {
        const GlyphQuad question = laidOut(fonts, "?").quads.at(0);
        return q.s0 == question.s0 && q.t0 == question.t0;
    };
    // One name per script; Hangul comes from a face inside a font collection (.ttc).
    for (const char* name : {"Дмитрий", "Ελένη", "سارة", "דנה", "王小明", "さくら", "김민준", "Ana\xF0\x9F\x98\x80"}) {
        SCOPED_TRACE(name);
        const TextLayout lay = laidOut(fonts, name);
        ASSERT_FALSE(lay.quads.empty());
        for (const GlyphQuad& q : lay.quads) EXPECT_FALSE(isQuestionMark(q)) << "a font of the chain has it";
    }
    // Only what no font has is a '?': an unassigned code point.
    EXPECT_TRUE(isQuestionMark(laidOut(fonts, "\xCD\xB8").quads.at(0)));
}

TEST(UiText, FontCollectionsGiveTheFaceAsked) {
    const auto installed = FontCache::fallbackFiles();
    const auto cjk = std::find_if(installed.begin(), installed.end(),
                                  [](const FontFile& f) { return f.path.extension() == ".ttc"; });
    if (cjk == installed.end()) GTEST_SKIP() << "no font collection installed";
    auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::vector<uint8_t> bytes = read(cjk->path), latin = read(UiRenderer::fontFile(nullptr, nullptr, false));
    std::string error;
    // Its Korean face, behind a font without Hangul, draws Hangul.
    FontAtlas atlas;
    ASSERT_TRUE(atlas.build(latin, 24, error, {FontSource{&bytes, cjk->index}})) << error;
    EXPECT_TRUE(atlas.cover({0xAE40, 0xBBFC}));
    EXPECT_GT(atlas.advance(0xAE40), 10);
    // A face past the collection's end, or a file cut inside its list of faces, is no font: as the
    // text's own font it is refused, as a fallback it is left out.
    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 14);
    FontAtlas refused;
    EXPECT_FALSE(refused.build(cut, 24, error));
    FontAtlas withBroken;
    EXPECT_TRUE(withBroken.build(bytes, 24, error, {FontSource{&bytes, 999}, FontSource{&cut, 0}})) << error;
    // A collection of a version the packer does not know is left out too, not packed from the wrong place.
    std::vector<uint8_t> otherVersion = bytes;
    otherVersion[4] = 3;
    FontAtlas withUnknown;
    ASSERT_TRUE(withUnknown.build(latin, 24, error, {FontSource{&otherVersion, cjk->index}})) << error;
    EXPECT_FALSE(withUnknown.cover({0xAE40})) << "no face of the chain has Hangul";
}

TEST(UiText, ArabicLettersJoinAndRightToLeftRunsReadInVisualOrder) {
    using Cps = std::vector<uint32_t>;
    const struct {
        const char* what;
        Cps logical, shaped;
    } arabic[] = {
        // seen initial, alef final; reh and teh marbuta alone (alef and reh join nothing after them)
        {"sara", {0x0633, 0x0627, 0x0631, 0x0629}, {0xFEB3, 0xFE8E, 0xFEAD, 0xFE93}},
        // lam and alef become one ligature, in its final form after seen
        {"salam", {0x0633, 0x0644, 0x0627, 0x0645}, {0xFEB3, 0xFEFC, 0xFEE1}},
        // a mark between two letters does not break their join
        {"beh fatha beh", {0x0628, 0x064E, 0x0628}, {0xFE91, 0x064E, 0xFE90}},
        {"latin untouched", {'A', 'n', 'a'}, {'A', 'n', 'a'}},
    };
    for (const auto& c : arabic) EXPECT_EQ(shapeArabic(c.logical), c.shaped) << c.what;

    const uint32_t alef = 0x05D0, bet = 0x05D1, dalet = 0x05D3, nun = 0x05E0, he = 0x05D4;
    const struct {
        const char* what;
        Cps logical, visual;
    } bidi[] = {
        {"hebrew reversed", {dalet, nun, he}, {he, nun, dalet}},
        {"hebrew run in latin", {'A', ' ', alef, bet, ' ', 'B'}, {'A', ' ', bet, alef, ' ', 'B'}},
        {"latin run in hebrew", {alef, ' ', 'a', 'b', ' ', bet}, {bet, ' ', 'a', 'b', ' ', alef}},
        {"digits keep their order in hebrew", {alef, ' ', '4', '2'}, {'4', '2', ' ', alef}},
        {"brackets mirror in hebrew", {alef, '(', bet, ')'}, {'(', bet, ')', alef}},
        {"digits alone", {'1', '2', '3'}, {'1', '2', '3'}},
        {"empty", {}, {}},
    };
    for (const auto& c : bidi) EXPECT_EQ(visualOrder(c.logical), c.visual) << c.what;
}

TEST(UiText, BrokenUtf8DecodesToReplacementCharacters) {
    const uint32_t bad = 0xFFFD;
    const struct {
        std::string bytes;
        std::vector<uint32_t> cps;
    } cases[] = {
        {"a\xC3\xA9", {'a', 0xE9}},
        {"\xC3", {bad}},                            // cut short at the end
        {"\xC0\xAF", {bad, bad}},                   // overlong '/'
        {"\xED\xA0\x80", {bad, bad, bad}},          // a surrogate
        {"\xF4\x90\x80\x80", {bad, bad, bad, bad}},  // past U+10FFFF
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xFF\xFE", {bad, bad}},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeUtf8(c.bytes), c.cps) << c.bytes;
}

TEST(UiText, LongTextsStayInTheirBox) {
    FontCache fonts;
    const std::string huge(10000, 'W');
    // Wrapped: a word wider than the box breaks between characters instead of running on.
    const TextLayout wrapped = laidOut(fonts, huge, 300);
    EXPECT_LE(wrapped.width, 300.01f);
    for (const GlyphQuad& q : wrapped.quads) EXPECT_LE(q.x1, 302);
    // One line, newlines as spaces, an ellipsis at the cut: at the end, or at the start while typing.
    for (TextOverflow o : {TextOverflow::EllipsisEnd, TextOverflow::EllipsisStart}) {
        const TextLayout line = laidOut(fonts, huge + "\nsecond\nthird", 300, o);
        EXPECT_LE(line.width, 300.01f);
        EXPECT_NEAR(line.height, laidOut(fonts, "W").height, 0.01f);
    }
    const TextLayout fits = laidOut(fonts, "Ana", 300, TextOverflow::EllipsisEnd);
    EXPECT_EQ(fits.quads.size(), 3u) << "a name that fits is not shortened";
    // Clipping cuts a glyph at the box edge, its texture coordinates in proportion.
    std::vector<GlyphQuad> quads = {{-10, 0, 10, 10, 0, 0, 1, 1}, {50, 0, 60, 10, 0, 0, 1, 1}};
    clipQuads(quads, {0, 0, 40, 5});
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].x0, 0);
    EXPECT_FLOAT_EQ(quads[0].s0, 0.5f);
    EXPECT_FLOAT_EQ(quads[0].t1, 0.5f);
}

TEST(TouchControls, FingersKeepTheirRolesForTheWholeContact) {
    TouchControls t;
    const Vec2 screen{2400, 1080};
    t.layout(screen);
    const TouchButton* fire = nullptr;
    for (const TouchButton& b : t.buttons())
        if (b.action == Action::Fire) fire = &b;
    ASSERT_NE(fire, nullptr);
    for (const TouchButton& b : t.buttons()) {
        EXPECT_GT(b.centre.x, screen.x * 0.5f) << actionName(b.action) << " is on the right";
        EXPECT_LT(b.centre.y + b.radius, screen.y + 0.01f);
    }

    // Three fingers at once: the stick, a look drag and fire.
    EXPECT_EQ(t.fingerDown(1, {300, 800}), TouchControls::Role::Stick);
    EXPECT_EQ(t.fingerDown(2, {1500, 400}), TouchControls::Role::Look);
    EXPECT_EQ(t.fingerDown(3, fire->centre), TouchControls::Role::Button);
    t.fingerMove(1, {300, 800 - t.stickRadius()});
    EXPECT_NEAR(t.stick().y, 1, 1e-4f);
    EXPECT_NEAR(t.stick().x, 0, 1e-4f);
    t.fingerMove(2, {1540, 390});
    EXPECT_EQ(t.takeLookPixels(), Vec2(40, -10));
    EXPECT_EQ(t.takeLookPixels(), Vec2(0, 0));
    EXPECT_TRUE(t.held(Action::Fire));

    // The stick finger wandering onto the right half stays the stick; the fire finger sliding
    // off its button keeps firing until it lifts.
    t.fingerMove(1, {1500, 800});
    EXPECT_NEAR(glm::length(t.stick()), 1, 1e-4f);
    EXPECT_NEAR(t.stick().x, 1, 1e-4f);
    t.fingerMove(3, {1200, 200});
    EXPECT_TRUE(t.held(Action::Fire));
    t.fingerUp(3);
    EXPECT_FALSE(t.held(Action::Fire));
    // A second finger on the left while the stick is held looks instead.
    EXPECT_EQ(t.fingerDown(4, {200, 500}), TouchControls::Role::Look);
    t.fingerUp(1);
    EXPECT_EQ(t.stick(), Vec2(0, 0));
}

}  // namespace
}  // namespace sf
