// Ctrl+C (SIGINT) with and without unsaved work: with nothing unsaved the program ends at once
// as before; with unsaved work the signal only records a request, which the next wait for a key
// answers with the question (the question itself is shown in the end-to-end tests).
#include "shell/quit_question.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/unsaved_changes.h"
#include "platform/quit_request.h"

TEST(quit_question, interrupt_ends_at_once_only_without_unsaved_work) {
    struct interrupt_case {
        int unsaved;
        bool ends;
    };
    for (const interrupt_case& c : {interrupt_case{0, true}, interrupt_case{UNSAVED_PROTEINS, false},
                                    interrupt_case{UNSAVED_RESULTS, false}}) {
        SCOPED_TRACE(c.unsaved);
        const pid_t pid = ::fork();
        if (pid == 0) {
            signal(SIGINT, SIG_DFL);
            install_quit_handling();
            mark_saved(UNSAVED_PROTEINS | UNSAVED_RESULTS);
            mark_unsaved(c.unsaved);
            ::raise(SIGINT);
            _exit(quit_pending() ? 7 : 8);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        if (c.ends) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
        } else {
            ASSERT_TRUE(WIFEXITED(status)) << status;
            EXPECT_EQ(WEXITSTATUS(status), 7) << "the interrupt waits as a request";
        }
    }
}

TEST(quit_question, nothing_unsaved_leaves_without_a_question) {
    mark_saved(UNSAVED_PROTEINS | UNSAVED_RESULTS);
    EXPECT_TRUE(leave_confirmed()); // reads no key: there is no question
}

// The lines of the question for every mix of unsaved kinds; each fits the box's 31 columns
// after the blank that starts it.
TEST(quit_question, the_question_names_what_is_unsaved) {
    const struct {
        int what;
        const char* text;
    } cases[] = {
        {0, ""},
        {UNSAVED_PROTEINS, "edited proteins."},
        {UNSAVED_RESULTS, "the result list."},
        {UNSAVED_PROFILE, "the profile."},
        {UNSAVED_PROTEINS | UNSAVED_RESULTS, "edited proteins and\n\r the result list."},
        {UNSAVED_PROTEINS | UNSAVED_PROFILE, "edited proteins and\n\r the profile."},
        {UNSAVED_RESULTS | UNSAVED_PROFILE, "the result list and\n\r the profile."},
        {UNSAVED_PROTEINS | UNSAVED_RESULTS | UNSAVED_PROFILE,
         "edited proteins, the results\n\r and the profile."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unsaved_text(c.what), c.text) << c.what;
        std::string t = unsaved_text(c.what);
        for (std::size_t at = 0; at != std::string::npos;) {
            const std::size_t end = t.find("\n\r", at);
            const std::size_t len = (end == std::string::npos ? t.size() : end) - at;
            EXPECT_LE(len + 1, 31u) << c.text;
            at = end == std::string::npos ? end : end + 2;
        }
    }
}
