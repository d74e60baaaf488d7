#pragma once
// The developer console: one line at a time, any scenario command or check against the running
// game, through the scenario language's table, with completion of commands, checks, types, fields
// and object paths. An overlay only opens and closes it, feeds it text and keys, and draws lines().
//
// Lines that take game time (wait, frames, until, press, move) are refused: the console runs
// between the window's frames and must never hold the window up. Scenario files run those.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace sf {

class Game;

enum class ConsoleKey { Enter, Backspace, Tab, Up, Down, Escape };

class DeveloperConsole {
public:
    explicit DeveloperConsole(Game& game) : game_(game) {}

    bool isOpen() const { return open_; }
    void open() { open_ = true; }
    void close() { open_ = false; }
    void toggle() { open_ = !open_; }

    // Typed text goes into the input line; Enter runs it, Tab completes its last token, Up and
    // Down walk the lines run before, Escape closes.
    void feedText(std::string_view text);
    void feedKey(ConsoleKey key);
    const std::string& input() const { return input_; }
    // What to draw, oldest first: each line run ("> LINE") and its result.
    const std::deque<std::string>& lines() const { return lines_; }

    // Runs one line against the game: "ok", "holds", "fails: expected ..., found ...", what a
    // dump prints, or why the line cannot be carried out.
    std::string execute(const std::string& line);
    // Whole tokens that can stand for the line's last (partial) token, sorted.
    std::vector<std::string> complete(const std::string& line) const;

    static constexpr size_t kMaxLines = 200;

private:
    void show(const std::string& text);
    void completeInput();

    Game& game_;
    bool open_ = false;
    std::string input_;
    std::deque<std::string> lines_;
    std::vector<std::string> history_;
    size_t historyAt_ = 0;  // == history_.size(): the line being typed
};

}  // namespace sf
