// The command-line pieces of tessarin and tessarin-help: options with a value and the reasons a
// front end is refused at start.
#include "platform/frontend_args.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/frontend.h"

namespace {

// Drives option_value along a fixed argument vector, checking its answer, the value and where the
// index is left, then compares the exact stderr text start_frontend writes for two refusals and
// its silence on a successful headless start.
TEST(frontend_args, option_value_takes_joined_or_separate_value) {
    std::vector<std::string> words = {"tessarin", "--ui=window", "--keys", "k.txt", "--keys"};
    std::vector<char*> argv;
    // The pointers lead into the strings held by words, so words must stay unchanged while argv is
    // in use.
    for (std::string& w : words)
        argv.push_back(w.data());
    const int argc = static_cast<int>(argv.size());
    std::string value;
    int i = 1;
    EXPECT_TRUE(option_value(argc, argv.data(), i, "--ui", value));
    EXPECT_EQ(value, "window");
    EXPECT_EQ(i, 1);
    i = 2;
    EXPECT_FALSE(option_value(argc, argv.data(), i, "--ui", value));
    EXPECT_TRUE(option_value(argc, argv.data(), i, "--keys", value));
    EXPECT_EQ(value, "k.txt");
    // A separate value moves the index from 2 to 3, onto the value itself, so a caller's loop
    // increment goes on to the next option.
    EXPECT_EQ(i, 3);
    // A trailing option without its value is not taken.
    i = 4;
    // Emptied first, so the last check shows that the failed call wrote nothing.
    value.clear();
    EXPECT_FALSE(option_value(argc, argv.data(), i, "--keys", value));
    EXPECT_EQ(i, 4);
    EXPECT_TRUE(value.empty());
}

TEST(frontend_args, start_frontend_says_why_it_refuses) {
    struct Case {
        const char* ui;
        const char* keys;
        const char* message;
    };
    const Case cases[] = {
        {"curses", "", "tessarin-help: unknown front end 'curses' (term, window or headless)\n"},
        {"headless", "no-such-dir/keys.txt",
         "tessarin-help: cannot read the key script 'no-such-dir/keys.txt'\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(start_frontend("tessarin-help", c.ui, c.keys)) << c.ui;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    }
    testing::internal::CaptureStderr();
    EXPECT_TRUE(start_frontend("tessarin", "headless", ""));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Only the accepted start needs a shutdown.
    platform_shutdown();
}

} // namespace
