// Checked, whole writes of files: a new version is written beside the old one, flushed to disk and
// renamed over it, so a failed or interrupted write leaves the old file as it was. Leans on POSIX
// files only; the callers show the failure text in their own boxes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One file of a write: its path and the whole new content.
struct file_part {
    std::string path;
    std::string content;
};

// Replaces the file at path by content. Returns 0, or -1 with reason set (the system's words)
// and the old file untouched. A target that is a device or a named pipe is written in place.
int file_replace(const std::string& path, std::string_view content, std::string& reason);
// Appends content to the file at path (creating it) as a whole: the old content and the new part
// go into a new version renamed into place. Returns 0, or -1 with reason, the old file untouched.
int file_append(const std::string& path, std::string_view content, std::string& reason);
// Replaces several files together: every new version is written and flushed before the first is
// renamed into place, with the stop signals held back meanwhile. Returns 0, or -1 with reason and
// failed_path set and no file changed.
int files_replace(const std::vector<file_part>& parts, std::string& reason,
                  std::string& failed_path);
// Reads the whole file at path into text. Returns 0, 1 when it does not exist, -1 with reason on
// any other failure.
int file_read_all(const std::string& path, std::string& text, std::string& reason);
// The text of a failure box: "ERROR \n Cannot write NAME\n REASON", the name shortened from the
// left to fit the box.
std::string write_failure_text(const std::string& path, const std::string& reason);
