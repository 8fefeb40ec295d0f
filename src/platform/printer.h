// The printer port: the "first parallel port" is a sink named by the setting TESSARIN_PRINTER, a
// device or file path (appended to; a relative path counts from the start directory, whatever
// the current directory is by then), or "|command", a command line run through /bin/sh with the
// bytes on its standard input (running it is the job: the user names the command). Without the
// setting the bytes are appended to tessarin.prn in the start directory. Bytes pass unchanged.
#pragma once

#include <cstddef>
#include <string>

// Records the start directory (ending with '/') where the default sink and the pictures go.
// Without a call, the current directory at program start is used.
void prn_set_start_dir(const std::string& dir);
// The sink as configured: a path (relative ones made absolute from the start directory), or
// "|command".
std::string prn_sink();
// Readiness test of the port: 0 when the sink can be opened (a command counts as ready; a file
// when it can be written or created; a device or named pipe when it opens without waiting, which
// a pipe does only while something reads it), 1 otherwise. Writes nothing.
int test_lpt(int port);
// The port status byte: 0x90 (not busy, selected) when ready, 0x08 (I/O error) otherwise.
int prn_status(int port);
// Sends bytes; the sink is opened on the first write after prn_close. Returns 0, or -1 when the
// sink cannot be opened or written (the rest of the copy is then dropped until prn_close).
int prn_write(const void* data, std::size_t n);
int prn_puts(const char* text);
// Flushes and closes the sink (waits for a command to finish). Returns 0, or -1 when anything
// since the last close failed.
int prn_close();
// The outcome of the last prn_close: 0, or -1 with reason saying what failed first (the sink
// could not be opened or written, or the command ended with a failure).
int prn_last_close(std::string& reason);
// A new file name for the picture that goes with a hard copy: beside the sink file (its name with
// "-NNN.png" for the first free NNN from 001), or in the start directory as tessarin-NNN.png when
// the sink is a command or a device.
std::string prn_picture_path();
