// The keyboard shift state, the time of day in minutes and the key wait with its 3-minute screen
// saver. Sits on the platform keyboard, clock and screen.
#pragma once

// Fills b[0..7] with the shift-state bits 7..0 as 1 or 0: Insert toggle, CapsLock, NumLock,
// ScrollLock, Alt held, Ctrl held, left Shift held, right Shift held. Returns 0.
int shbskey(int b[8]);
// Waits for a key and returns its 16-bit code. After 3 idle minutes the screen saver runs; the key
// that ends it is dropped, the screen restored and the wait starts again. -2 when the screen save
// area cannot be allocated.
int blackskr();
// The screen saver: clears the screen and wanders the character 2 over random cells until a key
// is pending (the key is not read). Returns 0.
int blck_scr();
// Minutes since midnight of the time of day (hour x 60 + minute), by the platform clock.
int rtime();
