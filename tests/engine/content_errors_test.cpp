// Content problems: each is reported as "file: object path: field: message", all of them at once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine_fixture.h"
#include "support/temp_folder.h"

namespace sf::test {
namespace {

using Strings = std::vector<std::string>;

// Most documents here are compiled from memory against the test types registered in SetUp; without
// them a type such as Probe would be reported as unknown. Those tests load no content into
// content_ first, so a template or clip name cannot be resolved there.
class ContentErrors : public ::testing::Test {
protected:
    void SetUp() override { registerTestTypes(); }
    // Compiles one scene document held in memory; returns its problems.
    Strings compileScene(const std::string& text) {
        // The compiled prefab is thrown away and the return value ignored: callers look at the
        // error list alone.
        Prefab prefab;
        Strings errors;
        // The two flags make the parser throw on malformed text and accept comments, so a mistake
        // in a test's own JSON ends the test with an exception and does not show up as a content
        // problem. The name doc.json is just the prefix of the messages; the text comes from
        // memory.
        content_.compileDocument(Json::parse(text, nullptr, true, true), "doc.json", prefab, errors, false);
        return errors;
    }
    ContentLibrary content_;
};

// The strings are literals, so copying a case is cheap and its pointers stay valid. The name
// becomes part of the test's name, so it must be unique and use letters, digits and underscores.
struct ErrorCase {
    const char* name;
    const char* objects;  // the scene's "objects" list
    const char* error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ErrorCase; without it a failing case would be printed as raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class OneProblem : public ContentErrors, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(OneProblem, IsReportedWithFileObjectPathAndField) {
    const ErrorCase c = GetParam();
    // The whole list is compared with a single expected message, so a case also fails when its
    // mistake sets off a second report.
    EXPECT_EQ(compileScene(std::string(R"({"scene": "Doc", "objects": )") + c.objects + "}"), Strings{c.error});
}

// A problem inside a list names the element counting from 0, as [1] for the second target. Numbers
// are tried past the limit of the field's type: 3000000000 is above 2147483647,
// 18446744073709551615 would become -1 if cut to 32 bits, and 1e39 is beyond the largest float,
// about 3.4e38. A required field fails both when left out and when null.
INSTANTIATE_TEST_SUITE_P(
    Content, OneProblem,
    ::testing::Values(
        ErrorCase{"unknown_type", R"([{"name": "A", "components": [{"type": "Nope"}]}])",
                  "doc.json: /A: Nope: unknown type"},
        ErrorCase{"unknown_field", R"([{"name": "A", "children": [{"name": "B",
                      "components": [{"type": "Probe", "fields": {"nope": 1}}]}]}])",
                  "doc.json: /A/B: Probe.nope: unknown field"},
        ErrorCase{"unknown_object_key", R"([{"name": "A", "colour": "red"}])", "doc.json: /A: colour: unknown key"},
        ErrorCase{"unknown_component_key", R"([{"name": "A", "components": [{"type": "Probe", "field": {}}]}])",
                  "doc.json: /A: Probe.field: unknown key"},
        ErrorCase{"nameless_object", R"([{"name": "A", "children": [{"tag": "x"}]}])",
                  "doc.json: /A/?: name: every object needs a non-empty name"},
        ErrorCase{"string_for_int", R"([{"name": "A", "components": [{"type": "Probe", "fields": {"fired": "3"}}]}])",
                  "doc.json: /A: Probe.fired: expected an integer"},
        ErrorCase{"fraction_for_int", R"([{"name": "A", "components": [{"type": "Probe", "fields": {"fired": 2.5}}]}])",
                  "doc.json: /A: Probe.fired: expected an integer, found 2.5"},
        ErrorCase{"int_out_of_range",
                  R"([{"name": "A", "components": [{"type": "Probe", "fields": {"fired": 3000000000}}]}])",
                  "doc.json: /A: Probe.fired: integer out of range: 3000000000"},
        ErrorCase{"unsigned_wraps_no_more",
                  R"([{"name": "A", "components": [{"type": "Probe", "fields": {"fired": 18446744073709551615}}]}])",
                  "doc.json: /A: Probe.fired: integer out of range: 18446744073709551615"},
        ErrorCase{"float_beyond_32_bits",
                  R"([{"name": "A", "components": [{"type": "RectTransform", "fields": {"pivot": [1e39, 0]}}]}])",
                  "doc.json: /A: RectTransform.pivot: expected a list of 2 finite numbers"},
        ErrorCase{"huge_layer", R"([{"name": "A", "layer": 18446744073709551615}])",
                  "doc.json: /A: layer: expected an integer from 0 to 31"},
        ErrorCase{"far_position", R"([{"name": "A", "position": [-100000, 0, 0]}])",
                  "doc.json: /A: position: expected numbers from -10000 to 10000, found -100000"},
        ErrorCase{"huge_scale", R"([{"name": "A", "scale": [1, 1e10, 1]}])",
                  "doc.json: /A: scale: expected numbers from -1000 to 1000, found 10000000000.0"},
        ErrorCase{"number_for_bool", R"([{"name": "A", "components": [{"type": "Probe", "fields": {"armed": 1}}]}])",
                  "doc.json: /A: Probe.armed: expected true or false"},
        ErrorCase{"number_for_string", R"([{"name": "A", "components": [{"type": "Probe", "fields": {"label": 1}}]}])",
                  "doc.json: /A: Probe.label: expected a string"},
        ErrorCase{"short_vector", R"([{"name": "A", "components": [{"type": "RectTransform",
                      "fields": {"pivot": [0.5]}}]}])",
                  "doc.json: /A: RectTransform.pivot: expected a list of 2 numbers"},
        ErrorCase{"bad_position", R"([{"name": "A", "position": [1, 2]}])",
                  "doc.json: /A: position: expected a list of 3 numbers"},
        ErrorCase{"reference_to_nothing",
                  R"([{"name": "A", "components": [{"type": "Probe", "fields": {"target": "/A/Nope"}}]}])",
                  "doc.json: /A: Probe.target: no object at \"/A/Nope\""},
        ErrorCase{"reference_not_a_path",
                  R"([{"name": "A", "components": [{"type": "Probe", "fields": {"target": "A"}}]}])",
                  "doc.json: /A: Probe.target: expected a reference like \"/Object/Child\", found \"A\""},
        ErrorCase{"component_missing",
                  R"([{"name": "A", "components": [{"type": "Probe", "fields": {"text": "/A"}}]}])",
                  "doc.json: /A: Probe.text: the object at \"/A\" has no Text"},
        ErrorCase{"component_of_other_type",
                  R"([{"name": "A", "components": [{"type": "Image"}, {"type": "Probe", "fields": {"text": "/A:Image"}}]}])",
                  "doc.json: /A: Probe.text: \"/A:Image\" names a Image, the field holds a Text"},
        ErrorCase{"unknown_template",
                  R"([{"name": "A", "components": [{"type": "Probe", "fields": {"spawn": "template:ghost"}}]}])",
                  "doc.json: /A: Probe.spawn: no template named \"ghost\""},
        ErrorCase{"asset_without_kind",
                  R"([{"name": "A", "components": [{"type": "Probe", "fields": {"spawn": "ghost"}}]}])",
                  "doc.json: /A: Probe.spawn: expected a reference like \"template:NAME\""},
        ErrorCase{"unknown_clip",
                  R"([{"name": "A", "components": [{"type": "AudioSource", "fields": {"clip": "clip:nothing"}}]}])",
                  "doc.json: /A: AudioSource.clip: no clip named \"nothing\""},
        ErrorCase{"required_missing", R"([{"name": "A", "components": [{"type": "Needy"}]}])",
                  "doc.json: /A: Needy.needed: required reference missing"},
        ErrorCase{"required_null", R"([{"name": "A", "components": [{"type": "Needy", "fields": {"needed": null}}]}])",
                  "doc.json: /A: Needy.needed: required reference missing"},
        ErrorCase{"list_element", R"([{"name": "A", "components": [{"type": "TimedCalls",
                      "fields": {"targets": ["/A", "/B"]}}]}])",
                  "doc.json: /A: TimedCalls.targets: [1]: no object at \"/B\""},
        ErrorCase{"unknown_operation", R"([{"name": "A", "components": [{"type": "Probe"}, {"type": "Button",
                      "fields": {"onClick": [{"target": "/A:Probe", "method": "Fier"}]}}]}])",
                  "doc.json: /A: Button.onClick: [0]: Probe has no operation \"Fier\""},
        ErrorCase{"wrong_argument", R"([{"name": "A", "components": [{"type": "Probe"}, {"type": "Button",
                      "fields": {"onClick": [{"target": "/A:Probe", "method": "SetLabel", "arg": 3}]}}]}])",
                  "doc.json: /A: Button.onClick: [0]: SetLabel takes a string argument"},
        ErrorCase{"call_on_missing_component", R"([{"name": "A", "components": [{"type": "Button",
                      "fields": {"onClick": [{"target": "/A:Probe", "method": "Fire"}]}}]}])",
                  "doc.json: /A: Button.onClick: [0]: the object at \"/A\" has no Probe"},
        ErrorCase{"call_on_object", R"([{"name": "A", "components": [{"type": "Button",
                      "fields": {"onClick": [{"target": "/A", "method": "Fire"}]}}]}])",
                  "doc.json: /A: Button.onClick: [0]: a call on an object itself can only be SetActive; name a "
                  "component as \"/A:Type\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Limits that keep a hostile file from taking the stack, the memory or minutes of loading.
TEST_F(ContentErrors, SizeLimitsAreRefusedWithTheirPlace) {
    // The innermost object wrapped 30 times makes 31 levels, past the limit of 24.
    std::string nested = R"({"name": "N"})";
    for (int i = 0; i < 30; ++i) nested = R"({"name": "N", "children": [)" + nested + "]}";
    const Strings deep = compileScene(R"({"objects": [)" + nested + "]}");
    // One message, not one for each level beyond the limit. The ASSERT also keeps deep[0] from
    // being read on an empty list.
    ASSERT_EQ(deep.size(), 1u);
    EXPECT_THAT(deep[0], ::testing::StartsWith("doc.json: /N/N/N/N"));
    EXPECT_THAT(deep[0], ::testing::HasSubstr("children: nested more than 24 levels deep"));

    std::string components;
    for (int i = 0; i < 1000; ++i) components += std::string(i ? "," : "") + R"({"type": "Probe"})";
    EXPECT_EQ(compileScene(R"({"objects": [{"name": "Grenade", "components": [)" + components + "]}]}"),
              Strings{"doc.json: /Grenade: components: 1000 components, more than the 32 an object may have"});

    std::string objects;
    // One object over the limit of 20000. The limit belongs to the file, so the path in the
    // message is a bare slash.
    for (int i = 0; i < 20001; ++i) objects += std::string(i ? "," : "") + R"({"name": "O"})";
    EXPECT_EQ(compileScene(R"({"objects": [)" + objects + "]}"),
              Strings{"doc.json: /: objects: more than 20000 objects in one file"});
}

// This limit of 64 counts JSON nesting, not objects. An object level takes two, its brace and its
// children list, so 24 object levels below the document and its objects list reach depth 49, and
// object nesting within its own limit stays under this one.
TEST_F(ContentErrors, DeeplyNestedJsonIsRefusedWhileReading) {
    TempFolder dir;
    const std::filesystem::path file = dir / "Deep.json";
    test::writeFile(file, std::string(200000, '[') + std::string(200000, ']'));
    Json doc;
    std::string error;
    EXPECT_FALSE(ContentLibrary::readJson(file, doc, error));
    EXPECT_EQ(error, file.string() + ": nested more than 64 levels deep");

    // Found by fuzzing: a number past what a double holds threw past the loader.
    EXPECT_FALSE(ContentLibrary::parseJson(R"({"objects": [{"name": "A", "scale": [1e1615, 1, 1]}]})", "Big.json", doc, error));
    // A double ends at about 1.8e308. The exact comparison also shows that the new message
    // replaces the one left in error by the first call.
    EXPECT_EQ(error, "Big.json: number overflow parsing '1e1615'");
}

TEST_F(ContentErrors, AGoodDocumentCompilesWithReferencesResolved) {
    Prefab prefab;
    Strings errors;
    // B has three references: target takes the object /A, text takes the Text component found on
    // that same object, and the required field needed points back at B itself.
    const Json doc = Json::parse(R"({"objects": [
        {"name": "A", "components": [{"type": "Text", "fields": {"text": "hi"}}]},
        {"name": "B", "active": false, "rotation": [0, 90, 0],
         "components": [{"type": "Probe", "fields": {"target": "/A", "text": "/A", "fired": 2, "armed": true}},
                        {"type": "Needy", "fields": {"needed": "/B"}}]}]})");
    EXPECT_TRUE(content_.compileDocument(doc, "doc.json", prefab, errors, false));
    // errors.front() is evaluated only when the check fails, and then the list has an entry, so an
    // empty list is not read.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Objects keep the document's order, so index 1 is B; the ASSERT guards the indexing.
    ASSERT_EQ(prefab.objects.size(), 2u);
    EXPECT_FALSE(prefab.objects[1].active);
    EXPECT_EQ(prefab.objects[1].components.size(), 2u);
}

TEST_F(ContentErrors, ALoadReportsEveryProblemOfEveryFileAtOnce) {
    const std::string dir = fixture("broken");
    // The folder holds problems of different kinds in several files. One unreadable scene must not
    // hide the rest, nor one bad object the next.
    const Strings errors = content_.load({dir});
    const std::string menu = dir + "/scenes/Menu.json";
    const std::string crate = dir + "/templates/crate.json";
    // The order is compared too: the syntax error first, then the template, the scene and last the
    // build list, with the fields of a component in alphabetical order. One mistake can cause two
    // lines: as Title's type Txet is unknown, the call from Play finds no Text there.
    EXPECT_EQ(errors, (Strings{
                          dir + "/scenes/Syntax.json: line 3, column 23: syntax error while parsing object - "
                                "unexpected string literal; expected '}'",
                          crate + ": /Crate: layer: expected an integer from 0 to 31",
                          crate + ": /Crate: Needy.needed: no object at \"/Crate/Lid\"",
                          menu + ": /Canvas/Title: Txet: unknown type",
                          menu + ": /Canvas/Play: Button.interactable: expected true or false",
                          menu + ": /Canvas/Play: Button.onClick: [0]: the object at \"/Canvas/Title\" has no Text",
                          menu + ": /Spawner: Probe.colour: unknown field",
                          menu + ": /Spawner: Probe.fired: expected an integer, found 1.5",
                          menu + ": /Spawner: Probe.label: expected a string",
                          menu + ": /Spawner: Probe.spawn: no template named \"ghost\"",
                          menu + ": /Spawner: Probe.target: no object at \"/Nowhere\"",
                          menu + ": /Spawner: Probe.text: the object at \"/Canvas\" has no Text",
                          menu + ": /Spawner: AudioSource.clip: no clip named \"nothing\"",
                          menu + ": /Spawner: Needy.needed: required reference missing",
                          dir + "/build.json: /: scenes: no scene named \"Missing\"",
                      }));
}

// The column is where the parser stopped reading: the offending character, or the end of the
// offending token.
TEST_F(ContentErrors, ASyntaxErrorNamesLineAndColumn) {
    struct Case {
        const char* text;
        const char* where;
    };
    for (const Case c : {Case{"{\n  \"a\": [1, 2,, 3]\n}", "line 2, column 14"},
                         Case{"// a comment\n{ \"a\": tru }", "line 2, column 11"},
                         Case{"{ \"a\": 1", "line 1, column 9"}}) {
        TempFolder dir;
        const auto file = dir.write("broken.json", c.text);
        Json j;
        std::string error;
        EXPECT_FALSE(ContentLibrary::readJson(file, j, error));
        // The parser's own wording is cut off, so only the place is compared. If the message lacks
        // the words looked for, find gives npos, substr returns the whole text and the comparison
        // fails.
        EXPECT_EQ(error.substr(0, error.find(": syntax error")), file.string() + ": " + c.where) << error;
    }
}

}  // namespace
}  // namespace sf::test
