// The scenario language's table against its documentation: every documented command and check is
// in the table with the same forms, and the table has nothing the documentation leaves out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/scenario_language.h"

namespace sf::test {
namespace {

using Forms = std::map<std::string, std::vector<std::string>>;  // name -> its forms

struct Documented {
    Forms commands, checks;
};

// The first cell of a table row, up to the first '|' that is not escaped, with "\|" read as '|'.
std::string firstCell(const std::string& row) {
    std::string cell;
    for (size_t i = 1; i < row.size() && row[i] != '|'; ++i) {
        if (row[i] == '\\' && i + 1 < row.size() && row[i + 1] == '|') ++i;
        cell += row[i];
    }
    return cell;
}

std::vector<std::string> codeSpans(const std::string& cell) {
    std::vector<std::string> spans;
    for (size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open + 1)) {
        const size_t close = cell.find('`', open + 1);
        if (close == std::string::npos) break;
        spans.push_back(cell.substr(open + 1, close - open - 1));
        open = close;
    }
    return spans;
}

std::string firstWord(const std::string& s) { return s.substr(0, s.find(' ')); }

// Reads the command tables and the check table. In the check table a form without "expect" goes on
// the check before it ("`expect store int KEY N` / `float KEY X [TOL]`").
Documented readDocumentation(const std::filesystem::path& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in) << "cannot read " << file;
    Documented doc;
    Forms* table = nullptr;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("| command |", 0) == 0) table = &doc.commands;
        else if (line.rfind("| check |", 0) == 0) table = &doc.checks;
        else if (line.rfind("| `", 0) != 0 || !table) continue;
        std::string check;
        for (std::string form : codeSpans(firstCell(line))) {
            if (table == &doc.checks) {
                if (form.rfind("expect ", 0) != 0) form = "expect " + check + " " + form;
                check = firstWord(form.substr(7));
                (*table)[check].push_back(form);
            } else {
                (*table)[firstWord(form)].push_back(form);
            }
        }
    }
    return doc;
}

Forms tableOf(ScenarioEntry::Kind kind) {
    Forms forms;
    for (const ScenarioEntry& e : scenarioLanguage())
        if (e.kind == kind) forms[e.name] = usageForms(e);
    return forms;
}

TEST(ScenarioLanguage, TableAndDocumentationAgreeBothWays) {
    const auto file = std::filesystem::path(STEELFALL_SOURCE_CONTENT).parent_path() / "docs" / "scenarios.md";
    const Documented doc = readDocumentation(file);
    ASSERT_GT(doc.commands.size(), 20u) << "the command tables were not found in " << file;
    ASSERT_GT(doc.checks.size(), 15u) << "the check table was not found in " << file;
    EXPECT_EQ(tableOf(ScenarioEntry::Kind::Command), doc.commands);
    EXPECT_EQ(tableOf(ScenarioEntry::Kind::Check), doc.checks);
}

TEST(ScenarioLanguage, NamesAreUniquePerKindAndEachHasItsHandler) {
    for (const ScenarioEntry& e : scenarioLanguage()) {
        EXPECT_EQ(findScenarioEntry(e.kind, e.name), &e) << e.name << " is in the table twice";
        EXPECT_EQ(e.kind == ScenarioEntry::Kind::Command, e.run != nullptr) << e.name;
        EXPECT_EQ(e.kind == ScenarioEntry::Kind::Check, e.check != nullptr) << e.name;
    }
}

TEST(ScenarioLanguage, HelpListsEveryFormUnderItsName) {
    std::ostringstream out;
    printScenarioLanguage(out);
    const std::string help = out.str();
    EXPECT_NE(help.find("  click         click REF\n"), std::string::npos) << help;
    EXPECT_NE(help.find("  place         place REF X Y Z [YAW]\n                place REF near REF2 DISTANCE\n"),
              std::string::npos)
        << help;
    for (const ScenarioEntry& e : scenarioLanguage())
        for (const std::string& form : usageForms(e)) EXPECT_NE(help.find(form), std::string::npos) << form;
}

}  // namespace
}  // namespace sf::test
