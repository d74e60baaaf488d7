// The small services beside the store: URL opener, random, data folder, log and analytics.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/data_dir.h"
#include "engine/log.h"
#include "engine/random.h"
#include "services/analytics.h"
#include "services/url_opener.h"
#include "support/temp_folder.h"

namespace sf {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempFolder;
using test::writeFile;
using ::testing::HasSubstr;

// Sets (or, given null, unsets) an environment variable for one scope.
class ScopedEnv {
public:
    // A null value unsets the variable. The old text is copied before the change, because setenv
    // may invalidate the pointer getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Puts back the old value, or unsets the variable if it was not set before. Nested scopes undo
    // their changes in reverse order, so the outermost one restores the original.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Not copied: the name must outlive this object, which a string literal does.
    const char* name_;
    // Empty when the variable was unset, which is kept apart from a variable set to empty text.
    std::optional<std::string> old_;
};

// --- URL opener ---

TEST(UrlOpener, AcceptsOnlyPlainWebAddressesWithAHost) {
    // The scheme may be in any case, and a user, a port and a bracketed IPv6 address are allowed.
    // Shell characters are accepted too, as the address is never put through a shell; the next
    // test shows that.
    const char* accepted[] = {"https://example.com", "http://example.com/path?q=1&r=2#frag", "HTTPS://Example.COM/x",
                              "http://user@host.example:8080/x", "http://[::1]:80/", "https://a",
                              "https://x.com/?a=`id`;$(id)|&<>"};
    // Besides other schemes, these have no host (also behind a user or before a port), a port that
    // is not a number, an unclosed bracket, or a space or control character somewhere.
    const char* refused[] = {"", "example.com", "ftp://example.com", "file:///etc/passwd", "javascript:alert(1)",
                             "http://", "https://", "http:///path", "http://:80/", "http://user@/x",
                             "http://host:port/", "http://[::1/", "https://exa mple.com", " https://x.com",
                             "https://x.com/\n", "https://x.com\t", "https://x.com/\x7f", "https://x.com/\r\nHost: y",
                             "http//x.com", "-https://x.com", "mailto:a@b.c"};
    UrlOpener opener;
    for (const char* url : accepted) {
        EXPECT_TRUE(opener.open(url)) << url;
        EXPECT_EQ(opener.lastRequested(), url);
    }
    // The refusals are logged to the shared log. Echo is off while they run and on again
    // afterwards for the tests that follow.
    log().setEcho(false);
    for (const char* url : refused) {
        // Cleared for each address, so the single line checked below belongs to this one. After
        // the loop the log still holds the line of the last address.
        log().clear();
        EXPECT_FALSE(opener.open(url)) << url;
        // A refused address is remembered as well, so lastRequested does not mean that it was
        // opened.
        EXPECT_EQ(opener.lastRequested(), url);
        ASSERT_EQ(log().lines().size(), 1u) << url;
        EXPECT_THAT(log().lines()[0], ::testing::StartsWith("Refused to open URL: "));
    }
    log().setEcho(true);
    EXPECT_EQ(log().lines()[0], "Refused to open URL: mailto:a@b.c");
    opener.clear();
    EXPECT_EQ(opener.lastRequested(), "");
}

TEST(UrlOpener, LaunchPassesTheAddressAsOneArgumentWithoutAShell) {
    TempFolder dir;
    const fs::path record = dir / "args";
    const fs::path script = dir / "xdg-open";
    // Stands in for the desktop's opener and records its argument count and each argument, with a
    // bar after each. It writes to a temporary name and renames it, so the wait below never sees a
    // half-written record.
    writeFile(script, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + record.string() + ".tmp'\nmv '" +
                          record.string() + ".tmp' '" + record.string() + "'\n");
    fs::permissions(script, fs::perms::owner_all);
    // The temporary folder comes first, so this xdg-open is found before a real one. The system
    // folders stay in the path because the script needs mv.
    ScopedEnv path("PATH", (dir.path().string() + ":/usr/bin:/bin").c_str());
    // A shell would run the embedded commands and create the files. ${IFS} stands for a blank
    // there, as a real space would make the opener refuse the address.
    const std::string url = "https://x.com/?a=`touch${IFS}pwned`;$(touch${IFS}pwned2)&b='\"";
    UrlOpener opener;
    opener.setLaunchForReal(true);
    ASSERT_TRUE(opener.open(url));
    // Wait for the fake browser to finish (it is not waited for by the opener).
    for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // One argument, equal to the address character for character.
    EXPECT_EQ(readFile(record), "1|" + url + "|");
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}

// --- Random ---

TEST(Random, SameSeedSameSequenceOnEveryPlatform) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
        // Generators a and b make the same calls in the same order, ints and floats mixed, so both
        // kinds of draw must keep in step. For c, one differing int is enough.
        const int x = a.range(0, 1000);
        EXPECT_EQ(x, b.range(0, 1000));
        differs |= x != c.range(0, 1000);
        EXPECT_EQ(a.range(-1.0f, 1.0f), b.range(-1.0f, 1.0f));
    }
    EXPECT_TRUE(differs);
    // Pinned outputs: the generator and the mappings are ours, so these never change.
    Random r(12345);
    // Uses a generator of its own, so that r is still at the start of its sequence for the draws
    // below.
    EXPECT_EQ(Random(12345).next(), 0xbe6a36374160d49bULL);
    std::vector<int> ints;
    for (int i = 0; i < 5; ++i) ints.push_back(r.range(0, 100));
    EXPECT_EQ(ints, (std::vector<int>{74, 13, 96, 4, 55}));
    // The sixth draw of r, written as a hexadecimal float so that the exact bits are compared.
    EXPECT_EQ(r.value(), 0x1.5de602p-7f);
    r.seed(12345);
    EXPECT_EQ(r.range(0, 100), ints[0]);
    EXPECT_EQ(r.seedValue(), 12345u);
}

TEST(Random, IntRangeIsHalfOpenAndUnbiased) {
    Random r(7);
    // An empty or reversed int range gives its first bound instead of failing.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 3), 5);
    // One counter for each value from -3 to 2, indexed by x + 3. An even spread gives about 500
    // each, and the fixed seed makes the counts the same on each run.
    std::vector<int> seen(6, 0);
    for (int i = 0; i < 3000; ++i) {
        const int x = r.range(-3, 3);
        ASSERT_GE(x, -3);
        ASSERT_LT(x, 3);
        ++seen[x + 3];
    }
    for (int count : seen) EXPECT_GT(count, 400);
    // This span is 2^32 - 1, too large for an int, so its width has to be worked out in a wider or
    // unsigned type.
    for (int i = 0; i < 1000; ++i) EXPECT_NE(r.range(INT_MIN, INT_MAX), INT_MAX);
    // A span of 3 * 2^30: taking 32 random bits modulo the span would put half the draws in the
    // first third instead of a third.
    const int lo = INT_MIN, hi = static_cast<int>(INT_MIN + 3LL * (1 << 30));
    int firstThird = 0;
    const int draws = 30000;
    // The first third ends at lo + 2^30. With a plain modulo, the top quarter of the 2^32 random
    // values would wrap onto it as well, giving it two quarters of the draws.
    for (int i = 0; i < draws; ++i) firstThird += r.range(lo, hi) < lo + (1 << 30);
    EXPECT_NEAR(static_cast<double>(firstThird) / draws, 1.0 / 3, 0.02);
}

TEST(Random, FloatRangeIsClosed) {
    Random r(9);
    EXPECT_EQ(r.range(2.0f, 2.0f), 2.0f);
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        const float x = r.range(-0.5f, 0.25f);
        ASSERT_GE(x, -0.5f);
        ASSERT_LE(x, 0.25f);
        // Reversed float bounds still give values between the two, unlike the int form, which
        // returns its first bound.
        const float reversed = r.range(1.0f, -1.0f);
        ASSERT_GE(reversed, -1.0f);
        ASSERT_LE(reversed, 1.0f);
    }
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);
}

// --- Data folder ---

TEST(DataDir, ResolvesOverrideThenXdgThenHome) {
    TempFolder dir;
    const std::string home = (dir / "home").string();
    const std::string xdg = (dir / "xdg").string();
    // Held for the whole test, so the fallback cases create their folders in the temporary folder
    // and not in the real home.
    ScopedEnv homeEnv("HOME", home.c_str());
    struct Case {
        const char* overrideDir;
        const char* xdgValue;
        fs::path expected;
    };
    const std::string custom = (dir / "custom" / "deep").string();
    // The custom path is two folders deep and neither exists, so missing parents must be created
    // too. A relative XDG_DATA_HOME is ignored, since the XDG rules require an absolute path.
    const Case cases[] = {
        {custom.c_str(), xdg.c_str(), custom},
        {nullptr, xdg.c_str(), dir / "xdg" / "steelfall"},
        {nullptr, "", dir / "home" / ".local" / "share" / "steelfall"},  // empty counts as unset
        {nullptr, nullptr, dir / "home" / ".local" / "share" / "steelfall"},
        {nullptr, "relative/dir", dir / "home" / ".local" / "share" / "steelfall"},
    };
    for (const Case& c : cases) {
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgValue);
        const fs::path got = resolveDataDir(c.overrideDir);
        EXPECT_EQ(got, c.expected) << (c.xdgValue ? c.xdgValue : "(unset)");
        EXPECT_TRUE(fs::is_directory(got));
    }
}

TEST(DataDir, UncreatableFolderThrowsNamingIt) {
    TempFolder dir;
    // A plain file stands where a parent folder is needed, so the folder below it cannot be
    // created, whatever the user's rights.
    writeFile(dir / "file", "x");
    const std::string bad = (dir / "file" / "sub").string();
    try {
        resolveDataDir(bad.c_str());
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr(bad));
    }
    // An empty override is an error, whereas an empty XDG_DATA_HOME counts as unset.
    EXPECT_THROW(resolveDataDir(""), std::runtime_error);
}

// --- Log and analytics ---

TEST(Log, LinesGoToMemoryAndAreAppendedToTheFile) {
    TempFolder dir;
    writeFile(dir / kLogFileName, "earlier run\n");
    Log log;
    log.setEcho(false);
    // Written before a file is open, so it stays in memory and is not added to the file later.
    log.write("before the file");
    ASSERT_TRUE(log.openFile(dir.path()));
    log.write("line one");
    log.write("line two");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"before the file", "line one", "line two"}));
    // Buffered until the frame's flush.
    EXPECT_EQ(readFile(dir / kLogFileName), "earlier run\n");
    log.flush();
    EXPECT_EQ(readFile(dir / kLogFileName), "earlier run\nline one\nline two\n");
    log.clear();
    EXPECT_TRUE(log.lines().empty());
    // openFile takes a folder, and this one does not exist. The failure is itself logged, which is
    // why the cleared log holds one line again.
    EXPECT_FALSE(log.openFile(dir / "missing" / "x.log"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(log.lines()[0], HasSubstr("missing"));
}

TEST(Analytics, EachEventIsOneJsonLine) {
    TempFolder dir;
    Analytics sink;
    // Kept in memory only. Opening the file later does not write it after the fact, so the file
    // ends up with two events and the names with three.
    sink.progression("start", "not written: no file yet");
    ASSERT_TRUE(sink.openFile(dir.path()));
    const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    sink.progression("start", "CM-Level 0");
    // The quotes and the line break must be escaped in the file. A raw line break would split the
    // event in two and make the line-by-line parsing below fail.
    sink.progression("start", "say \"hi\"\n");
    EXPECT_EQ(sink.names(), (std::vector<std::string>{"not written: no file yet", "CM-Level 0", "say \"hi\"\n"}));

    std::istringstream lines(readFile(dir / kAnalyticsFileName));
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["status"], "start");
    EXPECT_EQ(events[0]["name"], "CM-Level 0");
    EXPECT_EQ(events[1]["name"], "say \"hi\"\n");
    EXPECT_GE(events[0]["time_ms"].get<int64_t>(), before);
    sink.clear();
    EXPECT_TRUE(sink.names().empty());
}

TEST(Analytics, ReachesTheFileOnlyWhileThePlayerAgrees) {
    TempFolder dir;
    Analytics sink;
    // Only sets where the file would go. Nothing is created until keepOnDisk(true).
    sink.setFilePath(dir.path());
    sink.progression("start", "before the answer");
    EXPECT_FALSE(sink.keepsOnDisk());
    EXPECT_FALSE(std::filesystem::exists(dir / kAnalyticsFileName)) << "no file before a yes";
    ASSERT_TRUE(sink.keepOnDisk(true));
    sink.progression("start", "after yes");
    sink.keepOnDisk(false);
    sink.progression("start", "after no");
    EXPECT_EQ(sink.names(), (std::vector<std::string>{"before the answer", "after yes", "after no"}))
        << "memory keeps every event either way";
    // Agreeing does not reach back: the event from before the answer stays out of the file, as
    // does the one after the no.
    EXPECT_EQ(readFile(dir / kAnalyticsFileName).find("before"), std::string::npos);
    EXPECT_NE(readFile(dir / kAnalyticsFileName).find("after yes"), std::string::npos);
    EXPECT_EQ(readFile(dir / kAnalyticsFileName).find("after no"), std::string::npos);
    EXPECT_FALSE(Analytics().keepOnDisk(true)) << "no path set: nothing to open";
}

}  // namespace
}  // namespace sf
