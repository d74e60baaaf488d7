// Registration refuses what would lie about a type; value rules declared with a field hold at load,
// at `set`, and no scenario line about a wrong type, kind or reference does more than fail.
#include <gtest/gtest.h>

#include <sstream>

#include "app/game.h"
#include "app/scenario_runner.h"
#include "probes.h"
#include "support/temp_folder.h"

namespace sf::test {
namespace {

using Strings = std::vector<std::string>;

// The gap at 1 is used below: a number between two valid values must still be refused.
enum class Grade { Low = 0, High = 2 };

// Has one field of each kind that a rule can cover: string, int, enum and float. Every default
// satisfies its own rule, so a component with no fields in content is valid.
class Ruled : public Behaviour {
public:
    std::string quality = "low";
    int slots = 1;
    Grade grade = Grade::Low;
    float volume = 0.5f;

    static void bind(Binder<Ruled>& b) {
        b.field("quality", &Ruled::quality).choices({"low", "medium", "high"});
        b.field("slots", &Ruled::slots).choices({1, 2, 4});
        // Enum choices are compared and reported as numbers, so a refusal reads "1 is not one of
        // 0, 2".
        b.field("grade", &Ruled::grade).choices({Grade::Low, Grade::High});
        b.field("volume", &Ruled::volume).range(0, 1);
    }
};

// These empty types differ only in their identity and base. Loose and Other compete for a name,
// while Leaf reaches Behaviour only through Middle.
class Loose : public Behaviour {};
class Other : public Behaviour {};
class Middle : public Behaviour {};
class Leaf : public Middle {};

// Runs the general registration first because Ruled needs Behaviour as a registered base. The
// group name makes repeated calls from different tests harmless.
void registerRuled() {
    registerTestTypes();
    registry().group("registry rules tests", [](TypeRegistry& r) { r.add<Ruled, Behaviour>("Ruled"); });
}

// ---- registration -------------------------------------------------------------------------------

std::string registrationError(const std::function<void(TypeRegistry&)>& steps) {
    // A registry of its own keeps deliberate failures out of the shared one. It is given the two
    // base types, so steps can add behaviours directly, and an empty result means nothing was
    // refused. Exceptions of other types pass through and fail the test.
    TypeRegistry r;
    r.add<Component>("Component");
    r.add<Behaviour, Component>("Behaviour");
    try {
        steps(r);
    } catch (const RegistrationError& e) {
        return e.what();
    }
    return "";
}

TEST(Registration, RefusesASecondNameOrTypeAndABaseNotYetRegistered) {
    EXPECT_EQ(registrationError([](TypeRegistry& r) {
                  r.add<Loose, Behaviour>("Loose");
                  r.add<Other, Behaviour>("Loose");
              }),
              "type \"Loose\" is registered twice");
    EXPECT_EQ(registrationError([](TypeRegistry& r) {
                  r.add<Loose, Behaviour>("Loose");
                  r.add<Loose, Behaviour>("Alias");
              }),
              "type \"Alias\" is already registered as \"Loose\"");
    // Middle was never added to this registry, so Leaf has no base to attach to, even though
    // Behaviour further up is known.
    EXPECT_EQ(registrationError([](TypeRegistry& r) { r.add<Leaf, Middle>("Leaf"); }),
              "type \"Leaf\": register its base type before it");
    // Both the name and the type are already taken here, and the message shows that the name clash
    // is the one reported.
    EXPECT_EQ(registrationError([](TypeRegistry& r) { r.add<Behaviour, Component>("Behaviour"); }),
              "type \"Behaviour\" is registered twice");
}

TEST(Registration, FindsTheBaseByItsTypeAndInheritsItsFields) {
    TypeRegistry r;
    r.add<Component>("Component");
    // This reference is used after two more types are added, so the registry must not move its
    // entries as it grows.
    const TypeInfo& behaviour = r.add<Behaviour, Component>("Behaviour");
    r.add<Middle, Behaviour>("Middle");
    const TypeInfo& leaf = r.add<Leaf, Middle>("Leaf");
    ASSERT_NE(leaf.base, nullptr);
    EXPECT_EQ(leaf.base->name, "Middle");
    // The relation is transitive, going from Leaf through Middle to Behaviour, and it does not
    // hold in the other direction.
    EXPECT_TRUE(leaf.isA(behaviour));
    EXPECT_FALSE(behaviour.isA(leaf));
}

TEST(Registration, AGroupRegistersOnceHoweverOftenItIsAskedFor) {
    TypeRegistry r;
    int runs = 0;
    // A second run would also try to add Component twice, which the registry refuses.
    const auto group = [&](TypeRegistry& g) {
        ++runs;
        g.add<Component>("Component");
    };
    r.group("core", group);
    r.group("core", group);
    EXPECT_EQ(runs, 1);
    EXPECT_NE(r.find("Component"), nullptr);
}

// The binder works on a bare TypeInfo, so no registry is involved and the refusal comes from
// declaring the rule, before any value exists. The cases are text choices on a float, a range on a
// string, and number choices on a string.
TEST(Registration, ARuleOnAFieldThatCannotHoldItIsRefused) {
    TypeInfo info;
    Binder<Ruled> b(info);
    EXPECT_THROW(b.field("volume", &Ruled::volume).choices({"loud"}), RegistrationError);
    EXPECT_THROW(b.field("quality", &Ruled::quality).range(0, 1), RegistrationError);
    EXPECT_THROW(b.field("quality", &Ruled::quality).choices({1, 2}), RegistrationError);
}

// ---- value rules --------------------------------------------------------------------------------

struct RuleCase {
    const char* field;
    const char* json;      // the value in content
    Value value;           // the same value set by a scenario
    const char* refusal;   // "" when allowed
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.field << " = " << c.json; }

class ValueRules : public ::testing::TestWithParam<RuleCase> {
protected:
    void SetUp() override { registerRuled(); }
};

// Takes each value along both routes, from JSON through load and from a scenario value through
// write, and expects the same verdict and the same message from each. For "ultra" both return
// false with one text, and quality stays "low".
TEST_P(ValueRules, HoldAtLoadAndAtSetAlike) {
    const RuleCase c = GetParam();
    const TypeInfo& type = registry().of<Ruled>();
    const FieldInfo* f = type.field(c.field);
    ASSERT_NE(f, nullptr);

    CompiledValue compiled;
    std::string loadError;
    // An empty refusal text means the value is allowed, so the expected result is true exactly
    // when its first character is the terminator.
    EXPECT_EQ(f->load(Json::parse(c.json), CompileContext{}, compiled, loadError), *c.refusal == '\0');
    EXPECT_EQ(loadError, c.refusal);

    Ruled ruled;
    // Kept so that a refused write can be shown to leave the field at its earlier value, not at a
    // partial or clamped one.
    const Value before = f->get(ruled);
    std::string setError;
    EXPECT_EQ(f->write(ruled, c.value, setError), *c.refusal == '\0');
    EXPECT_EQ(setError, c.refusal);
    EXPECT_EQ(f->get(ruled), *c.refusal ? before : c.value) << "a refused value is not written";
}

// The numeric cases sit on the edges of the rules: 0 and 1 are both inside the range, and slots
// refuses 3 although it lies between the allowed 2 and 4.
INSTANTIATE_TEST_SUITE_P(
    Declared, ValueRules,
    ::testing::Values(RuleCase{"quality", "\"high\"", std::string("high"), ""},
                      RuleCase{"quality", "\"ultra\"", std::string("ultra"), "\"ultra\" is not one of low, medium, high"},
                      RuleCase{"slots", "4", 4, ""},
                      RuleCase{"slots", "3", 3, "3 is not one of 1, 2, 4"},
                      RuleCase{"grade", "2", 2, ""},
                      RuleCase{"grade", "1", 1, "1 is not one of 0, 2"},
                      RuleCase{"volume", "0", 0.0f, ""},
                      RuleCase{"volume", "1", 1.0f, ""},
                      RuleCase{"volume", "1.5", 1.5f, "must be from 0 to 1, not 1.5"},
                      RuleCase{"volume", "-0.25", -0.25f, "must be from 0 to 1, not -0.25"}));

TEST(ValueRulesInContent, AreReportedWithFileObjectPathAndField) {
    registerRuled();
    ContentLibrary content;
    Prefab prefab;
    Strings errors;
    content.compileDocument(Json::parse(R"({"scene": "Doc", "objects": [{"name": "A", "components": [
        {"type": "Ruled", "fields": {"quality": "ultra", "volume": 2}}]}]})"),
                            "doc.json", prefab, errors, false);
    // Both faults of the one component are listed, so compiling goes on after the first bad field
    // and an author sees all problems in one pass.
    EXPECT_EQ(errors, (Strings{"doc.json: /A: Ruled.quality: \"ultra\" is not one of low, medium, high",
                               "doc.json: /A: Ruled.volume: must be from 0 to 1, not 2"}));
}

// ---- scenario lines -----------------------------------------------------------------------------

class ScenarioLines : public ::testing::Test {
protected:
    // The types must be registered and the scene written before the Game is built, since it is
    // given the content folder at construction. The three objects provide a ruled behaviour, a
    // component that is not a Behaviour, and one with a list field.
    void SetUp() override {
        registerRuled();
        content_.write("scenes/Rules.json", R"({"scene": "Rules", "objects": [
            {"name": "Desk", "components": [{"type": "Ruled"}]},
            {"name": "Label", "components": [{"type": "Text", "fields": {"text": "Hello"}}]},
            {"name": "Holder", "components": [{"type": "TimedCalls"}]}]})");
        GameOptions options;
        options.contentDirs = {content_.path()};
        options.dataDir = home_.path();
        options.echoLog = false;
        Strings errors;
        game_ = std::make_unique<Game>(options, errors);
        // The message is evaluated only when the assertion fails, so front() is never called on an
        // empty list.
        ASSERT_TRUE(errors.empty()) << errors.front();
    }

    // The output lines of one scenario file and the exit status.
    std::pair<Strings, int> run(const std::string& text) {
        TempFolder dir;
        std::ostringstream out;
        ScenarioRunner runner(*game_, out, {});
        runner.runFile(dir.write("a.scn", "load Rules\n" + text));
        const int status = runner.finish();
        Strings lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) {
            // Cuts off the temporary folder's path, which differs from run to run. Lines that do
            // not name the file, such as the closing summary, are kept whole.
            const size_t file = line.find("a.scn");
            lines.push_back(file == std::string::npos ? line : line.substr(file));
        }
        return {lines, status};
    }

    // Members are destroyed in reverse order, so the game goes first and its folders exist for as
    // long as it does. Keep game_ below them.
    TempFolder content_, home_;
    std::unique_ptr<Game> game_;
};

TEST_F(ScenarioLines, AWrongBaseTypeKindOrReferenceIsAFailureLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"set /Label:Behaviour.enabled false", "a.scn:2: set: /Label has no Behaviour"},
        {"set /Label:Ruled.quality high", "a.scn:2: set: /Label has no Ruled"},
        {"set /Desk:Behaviour.text \"x\"", "a.scn:2: set: no field text on /Desk"},
        {"set /Desk:Nope.quality high", "a.scn:2: set: unknown type Nope"},
        {"set /Desk:Ruled.slots many", "a.scn:2: set: Ruled.slots holds a int, found \"many\""},
        {"set /Holder:TimedCalls.targets 1", "a.scn:2: set: TimedCalls.targets is not a number, bool or string field"},
        {"set /Holder:TimedCalls.targets[0].runs 1", "a.scn:2: set: TimedCalls.targets[0] holds nothing"},
        {"set /Holder:TimedCalls.targets[0] 1",
         "a.scn:2: set: TimedCalls.targets[0]: targets is no list of numbers, bools or texts"},
        {"set /Nowhere:Ruled.slots 2", "a.scn:2: set: no object at /Nowhere in scene \"Rules\""},
        {"set /Desk:Ruled.quality ultra", "a.scn:2: set: Ruled.quality: \"ultra\" is not one of low, medium, high"},
        {"set Ruled.volume 3", "a.scn:2: set: Ruled.volume: must be from 0 to 1, not 3"},
        {"expect field /Label:Ruled.slots 1", "a.scn:2: expect: /Label has no Ruled"},
    };
    for (const auto& [line, failure] : cases) {
        const auto [lines, status] = run(std::string(line) + "\nexpect text /Label \"Hello\"\n");
        EXPECT_EQ(lines, (Strings{failure, "0 passed, 1 failed"})) << line;
        EXPECT_EQ(status, 1) << line;
    }
}

TEST_F(ScenarioLines, ABaseNamesTheComponentThatDerivesFromIt) {
    // Neither quality nor text belongs to the base type named in the line, so the base only
    // selects the component and the field is then looked up on its real type. Only the two expect
    // lines count towards the summary, not the two sets.
    const auto [lines, status] = run("set /Desk:Behaviour.quality high\nexpect field Ruled.quality high\n"
                                     "set /Label:Component.text \"Bye\"\nexpect text /Label \"Bye\"\n");
    EXPECT_EQ(lines, Strings{"2 passed, 0 failed"});
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace sf::test
