// The help viewer's pages and key loop, drawn with the text-mode kit's operations.
#include "help/help_view.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "help/help_topics.h"
#include "ui/message_boxes.h"
#include "ui/keys.h"

namespace {

constexpr int TEXT_TOP = 3, TEXT_ROWS = 21; // rows 3..23 inside the frame
constexpr int TEXT_LF = 3, TEXT_RT = 78;
constexpr int TEXT_FG = 15, BACK = 1, FRAME_FG = 7;
constexpr int HINT_KEY = 132, HINT_TEXT = 128, HINT_BG = 15; // red keys, black text on grey

struct page {
    help_topic t;
    bool contents = false;
    std::vector<std::string> entries; // contents: topic names, one per entry line
    int first_entry_line = 0;         // contents: index in t.lines of the first entry
    int top = 0;                      // first text line shown
    int sel = 0;                      // contents: highlighted entry
};

int max_top(const page &p) {
    return std::max(0, static_cast<int>(p.t.lines.size()) - TEXT_ROWS);
}

page make_contents(const std::string &dir, const std::string &missing) {
    page p;
    p.contents = true;
    p.t.name = "contents";
    if (help_read_topic(dir, "contents", p.t) != 0) {
        p.t.title = "Help contents";
        p.t.lines.clear();
    }
    if (dir.empty()) {
        p.t.lines.push_back("The help texts cannot be found. Set TESSARIN_HELP_DIR to the folder");
        p.t.lines.push_back("that holds them.");
    }
    if (!missing.empty()) {
        p.t.lines.push_back("");
        for (const std::string &l :
             help_wrap("There is no help text for \"" + missing + "\" yet.", HELP_TEXT_WIDTH))
            p.t.lines.push_back(l);
    }
    p.t.lines.push_back("");
    p.first_entry_line = static_cast<int>(p.t.lines.size());
    for (const std::string &name : help_list_topics(dir)) {
        help_topic t;
        if (help_read_topic(dir, name, t) != 0) continue;
        std::string shown = name;
        if (shown.size() < 10) shown.resize(10, ' ');
        std::string line = "  " + shown + " " + t.title;
        if (line.size() > static_cast<std::size_t>(HELP_TEXT_WIDTH)) line.resize(HELP_TEXT_WIDTH);
        p.t.lines.push_back(line);
        p.entries.push_back(name);
    }
    return p;
}

void hint(int lf, int fg, const std::string &text) {
    puttextlin(lf, lf + static_cast<int>(text.size()) - 1, 25, fg, HINT_BG, text);
}

void draw(const page &p, bool can_go_back) {
    fulwind(1, 1, 80, 1, ' ', 0, 7);
    ptxtcenr(1, 80, 1, 0, 7, " " + p.t.title + " ");
    ramputtext(1, 2, 80, 24, FRAME_DOUBLE, FRAME_FG, BACK);
    fulwind(2, 3, 79, 23, ' ', TEXT_FG, BACK);
    const int n = static_cast<int>(p.t.lines.size());
    for (int r = 0; r < TEXT_ROWS && p.top + r < n; ++r)
        puttextlin(TEXT_LF, TEXT_RT, TEXT_TOP + r, TEXT_FG, BACK, p.t.lines[p.top + r]);
    if (p.contents && !p.entries.empty()) {
        const int row = p.first_entry_line + p.sel - p.top;
        if (row >= 0 && row < TEXT_ROWS) changcol(TEXT_LF, TEXT_RT, TEXT_TOP + row, 0, 7);
    }
    if (n > TEXT_ROWS) {
        char pos[48];
        std::snprintf(pos, sizeof pos, " %d-%d of %d ", p.top + 1, std::min(n, p.top + TEXT_ROWS),
                      n);
        const std::string s = pos;
        puttextlin(TEXT_RT - static_cast<int>(s.size()) + 1, TEXT_RT, 24, FRAME_FG, BACK, s);
    }

    fulwind(1, 25, 80, 25, ' ', 143, HINT_BG);
    hint(2, HINT_KEY, "Esc");
    hint(5, HINT_TEXT, can_go_back ? "-Back" : "-Leave");
    if (p.contents) {
        hint(14, HINT_KEY, "\x18\x19");
        hint(16, HINT_TEXT, "-Choose");
        hint(26, HINT_KEY, "<\xC4\xD9");
        hint(29, HINT_TEXT, "-Read");
    } else {
        hint(14, HINT_KEY, "\x18\x19 PgUp PgDn Home End");
        hint(35, HINT_TEXT, "-Scroll");
        hint(45, HINT_KEY, "F1");
        hint(47, HINT_TEXT, "-Contents");
    }
}

void scroll_text(page &p, int key) {
    const int last = max_top(p);
    switch (key) {
        case KEY_UP:
            p.top = std::max(0, p.top - 1);
            break;
        case KEY_DOWN:
            p.top = std::min(last, p.top + 1);
            break;
        case KEY_PGUP:
            p.top = std::max(0, p.top - TEXT_ROWS);
            break;
        case KEY_PGDN:
            p.top = std::min(last, p.top + TEXT_ROWS);
            break;
        case KEY_HOME:
            p.top = 0;
            break;
        case KEY_END:
            p.top = last;
            break;
        default:
            break;
    }
}

void move_selection(page &p, int key) {
    const int n = static_cast<int>(p.entries.size());
    if (n == 0) {
        scroll_text(p, key);
        return;
    }
    switch (key) {
        case KEY_UP:
            p.sel = std::max(0, p.sel - 1);
            break;
        case KEY_DOWN:
            p.sel = std::min(n - 1, p.sel + 1);
            break;
        case KEY_PGUP:
            p.sel = std::max(0, p.sel - TEXT_ROWS);
            break;
        case KEY_PGDN:
            p.sel = std::min(n - 1, p.sel + TEXT_ROWS);
            break;
        case KEY_HOME:
            p.sel = 0;
            break;
        case KEY_END:
            p.sel = n - 1;
            break;
        default:
            return;
    }
    const int line = p.first_entry_line + p.sel;
    if (p.sel == 0) p.top = 0; // show the introduction above the first entry
    if (line < p.top) p.top = line;
    if (line >= p.top + TEXT_ROWS) p.top = line - TEXT_ROWS + 1;
}

} // namespace

int help_viewer(const std::string &topic) {
    const std::string dir = help_topic_dir();
    std::vector<page> stack;
    {
        page first;
        const std::string name = topic.empty() ? "overview" : topic;
        if (help_read_topic(dir, name, first.t) == 0)
            stack.push_back(std::move(first));
        else
            stack.push_back(make_contents(dir, topic));
    }
    for (;;) {
        page &p = stack.back();
        draw(p, stack.size() > 1);
        const int key = blackskr();
        if (key < 0) return key;
        if (key == KEY_ESC) {
            stack.pop_back();
            if (stack.empty()) return 0;
        } else if (key == KEY_F1 && !p.contents) {
            stack.push_back(make_contents(dir, ""));
        } else if (key == KEY_ENTER && p.contents && !p.entries.empty()) {
            page next;
            if (help_read_topic(dir, p.entries[p.sel], next.t) == 0)
                stack.push_back(std::move(next));
        } else if (p.contents) {
            move_selection(p, key);
        } else {
            scroll_text(p, key);
        }
    }
}
