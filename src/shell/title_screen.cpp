// The two fixed pieces of the main screen: the title text and the key-hint line of the menu bar.
// Drawn with the text-screen primitives of ui/message_boxes.h.
#include "shell/title_screen.h"

#include "ui/message_boxes.h"

int print_zast() {
    ptxtcenr(2, 79, 3, 15, 1, "Tessarin - QUANTITATIVE STRUCTURE-ACTIVITY RELATIONSHIPS (QSAR) IN");
    ptxtcenr(2, 79, 4, 15, 1,
             "PROTEINS, PROTEIN ENGINEERING, PATTERNS RECOGNITION IN COMBINATORIAL");
    ptxtcenr(2, 79, 5, 15, 1, "LIBRARIES, PHYSICO-CHEMICAL AND ALPHABETICAL ANALYSIS FOR MULTIPLE");
    ptxtcenr(2, 79, 6, 15, 1, "SEQUENCE ALIGNMENTS AND 3D STRUCTURE ");
    return 0;
}

int printbar001() {
    // Foregrounds of 128 and up on background 15 wrap to light grey backgrounds: the key names
    // come out red and their meanings black.
    constexpr int KEY_FG = 132, TEXT_FG = 128, BG = 15;
    fulwind(1, 25, 80, 25, ' ', 143, BG);
    puttextlin(6, 7, 25, KEY_FG, BG, "F1");
    puttextlin(8, 12, 25, TEXT_FG, BG, "-Help");
    puttextlin(16, 17, 25, KEY_FG, BG, "\x18\x19"); // up and down arrows
    puttextlin(19, 22, 25, KEY_FG, BG, "-><-");
    puttextlin(23, 29, 25, TEXT_FG, BG, "-Choose");
    puttextlin(33, 35, 25, KEY_FG, BG, "<\xC4\xD9"); // the Enter sign
    puttextlin(36, 42, 25, TEXT_FG, BG, "-Select");
    return 0;
}
