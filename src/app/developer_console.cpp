/*
 * Runs one typed line at a time against the running game and completes its last word. Text and
 * keys edit input_; Enter sends it through execute, which runs the tokens in a session built for
 * that one line, and show splits the answer into lines_. Tab goes through complete, which takes
 * its candidates from the scenario table, the scene or the type registry. history_ and historyAt_
 * have to change together, because historyAt_ equal to history_.size() means that no earlier line
 * is selected.
 */
#include "app/developer_console.h"

#include <algorithm>
#include <sstream>

#include "app/game.h"
#include "app/scenario_language.h"
#include "app/scenario_reference.h"
#include "engine/registry.h"

namespace sf {

namespace {

using Kind = ScenarioEntry::Kind;

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Walks from the type up its base chain, so a type's own fields come before inherited ones.
// Repeated names may be pushed; complete sorts and removes them.
void fieldsOf(const TypeInfo& type, std::vector<std::string>& names) {
    for (const TypeInfo* ty = &type; ty; ty = ty->base)
        for (const FieldInfo& f : ty->fields) names.push_back(f.name);
}

// The fields that can follow `head.`: of the component it names, of every component on the
// object it names, or, when it names nothing live, of the last type written in it.
std::vector<std::string> fieldsAfter(Engine& engine, const std::string& head) {
    std::vector<std::string> names;
    try {
        const ScenarioTarget t = resolveReference(engine, head);
        if (t.component) fieldsOf(t.component->type(), names);
        else
            for (auto& c : t.object->components()) fieldsOf(c->type(), names);
        return names;
    } catch (const ScenarioError&) {
    }
    // The head names nothing live, so fall back to its text: what follows the last '.' or ':', cut
    // at '#'. For "/Door:Lock#2" that leaves "Lock", which is looked up as a type. An unknown type
    // gives no fields.
    const size_t from = head.find_last_of(".:");
    std::string type = head.substr(from == std::string::npos ? 0 : from + 1);
    type = type.substr(0, type.find('#'));
    if (const TypeInfo* info = registry().find(type)) fieldsOf(*info, names);
    return names;
}

// Candidates for a reference being typed.
std::vector<std::string> referenceCandidates(Engine& engine, const std::string& token) {
    std::vector<std::string> out;
    const size_t sep = token.find_last_of(".:");
    // A token that starts with '/' and has no separator yet is still an object path, so every
    // object in the scene is offered.
    if (sep == std::string::npos && startsWith(token, "/")) {
        engine.scene().forEach([&](GameObject& o) { out.push_back(o.path()); });
        return out;
    }
    // Candidates must be whole tokens, since complete filters them against the full token. The
    // part up to and including the separator is therefore put back in front of each name.
    const std::string head = sep == std::string::npos ? "" : token.substr(0, sep + 1);
    if (sep != std::string::npos && token[sep] == '.') {
        for (const std::string& f : fieldsAfter(engine, token.substr(0, sep))) out.push_back(head + f);
        return out;
    }
    for (const TypeInfo* type : registry().all()) out.push_back(head + type->name);
    return out;
}

}  // namespace

std::vector<std::string> DeveloperConsole::complete(const std::string& line) const {
    // A line that ends in a blank has an empty last token, which every candidate matches, so Tab
    // then offers everything that can follow.
    const size_t blank = line.find_last_of(" \t");
    const std::string token = blank == std::string::npos ? line : line.substr(blank + 1);
    std::vector<std::string> before;
    std::istringstream words(line.substr(0, blank == std::string::npos ? 0 : blank));
    for (std::string w; words >> w;) before.push_back(w);

    std::vector<std::string> candidates;
    if (before.empty()) {
        candidates.push_back("expect");
        for (const ScenarioEntry& e : scenarioLanguage())
            if (e.kind == Kind::Command) candidates.push_back(e.name);
    } else if (before.size() == 1 && (before[0] == "expect" || before[0] == "until")) {
        for (const ScenarioEntry& e : scenarioLanguage())
            if (e.kind == Kind::Check) candidates.push_back(e.name);
    } else {
        candidates = referenceCandidates(game_.engine(), token);
    }
    std::erase_if(candidates, [&](const std::string& c) { return !startsWith(c, token); });
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    return candidates;
}

std::string DeveloperConsole::execute(const std::string& line) {
    std::vector<std::string> tokens;
    std::string err;
    if (!tokenizeScenarioLine(line, tokens, err)) return "syntax error: " + err;
    if (tokens.empty()) return "";
    // Refused before a session exists, so nothing of such a line is carried out.
    if (const ScenarioEntry* e = findScenarioEntry(Kind::Command, tokens[0]); e && e->runsFrames)
        return tokens[0] + ": takes game time, which the console does not run; put it in a scenario file";

    std::ostringstream printed;
    ScenarioSession session(game_, printed);
    const LineOutcome outcome = runScenarioLine(session, tokens);
    std::string text = printed.str();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    switch (outcome.kind) {
        case LineOutcome::Kind::Done: return text.empty() ? "ok" : text;
        case LineOutcome::Kind::CheckHeld: return "holds";
        case LineOutcome::Kind::CheckFailed: return "fails: " + outcome.message;
        // Leaves the switch for the return below, which gives the message alone, without any text
        // printed before the failure.
        case LineOutcome::Kind::Failed: break;
    }
    return outcome.message;
}

void DeveloperConsole::show(const std::string& text) {
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines_.push_back(l);
    while (lines_.size() > kMaxLines) lines_.pop_front();
}

// The input is a single line, so line breaks in pasted text are dropped and the words on either
// side of them join up.
void DeveloperConsole::feedText(std::string_view text) {
    for (const char c : text)
        if (c != '\n' && c != '\r') input_ += c;
}

void DeveloperConsole::completeInput() {
    const std::vector<std::string> candidates = complete(input_);
    if (candidates.empty()) return;
    // Shrinks the first candidate to the prefix shared by all of them: "load" and "look" leave
    // "lo". Each candidate starts with the typed token, so the prefix is never shorter than what
    // it replaces.
    std::string common = candidates.front();
    for (const std::string& c : candidates)
        common.resize(std::mismatch(common.begin(), common.end(), c.begin(), c.end()).first - common.begin());
    const size_t blank = input_.find_last_of(" \t");
    input_ = input_.substr(0, blank == std::string::npos ? 0 : blank + 1) + common;
    if (candidates.size() == 1) {
        input_ += ' ';
        return;
    }
    // Several candidates remain, so they are listed on one line and no blank is added, which lets
    // typing go on in the same token.
    std::string list;
    for (const std::string& c : candidates) list += (list.empty() ? "" : "  ") + c;
    show(list);
}

void DeveloperConsole::feedKey(ConsoleKey key) {
    switch (key) {
        case ConsoleKey::Enter:
            if (input_.find_first_not_of(" \t") == std::string::npos) return;
            show("> " + input_);
            show(execute(input_));
            history_.push_back(input_);
            // One past the newest line, so the next Up shows the line just run. After two lines
            // this is 2, and Up selects history_[1].
            historyAt_ = history_.size();
            input_.clear();
            return;
        case ConsoleKey::Backspace:
            // A whole character: UTF-8 continuation bytes go with their lead byte.
            while (!input_.empty() && (static_cast<unsigned char>(input_.back()) & 0xC0) == 0x80) input_.pop_back();
            if (!input_.empty()) input_.pop_back();
            return;
        case ConsoleKey::Tab: completeInput(); return;
        case ConsoleKey::Up:
            if (historyAt_ > 0) input_ = history_[--historyAt_];
            return;
        case ConsoleKey::Down:
            if (historyAt_ < history_.size()) ++historyAt_;
            // Stepping down past the newest line leaves an empty input.
            input_ = historyAt_ < history_.size() ? history_[historyAt_] : "";
            return;
        case ConsoleKey::Escape: close(); return;
    }
}

}  // namespace sf
