// Demonstration: graf_profile and graf_ driven through the headless front end on the bundled
// HIV-1 protease example set, writing their screens as pictures (into a scratch folder removed at
// the end, or kept in the folder TESSARIN_DEMO_DIR names, for looking at them). The
// hydropathy profile is a plain 7-residue window average of the Kyte-Doolittle scale (the first
// scale of examples/SCALES.PPT), worked out here, not by the profile module. Also the group axis
// of the discriminant analysis and the diagonal plot of measured against predicted activity.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "profiles/graphs.h"

namespace fs = std::filesystem;

namespace {

// Kyte-Doolittle hydropathy in the order ACDEFGHIKLMNPQRSTVWY (examples/SCALES.PPT).
const double kd[20] = {1.8, 2.5,  -3.5, -3.5, 2.8,  -0.4, -3.2, 4.5, -3.9, 3.8,
                       1.9, -3.5, -1.6, -3.5, -4.5, -0.8, -0.7, 4.2, -0.9, -1.3};

double kd_of(char c) {
    const char* a = std::strchr("ACDEFGHIKLMNPQRSTVWY", c);
    return a && c ? kd[a - "ACDEFGHIKLMNPQRSTVWY"] : 0.0;
}

std::vector<std::string> read_alignment(int max_lines) {
    std::ifstream in(fs::path(TESSARIN_SOURCE_DIR) / "examples" / "HIVPR.ALI");
    std::string line;
    std::getline(in, line); // header
    std::vector<std::string> out;
    while (static_cast<int>(out.size()) < max_lines && std::getline(in, line))
        if (line.size() >= 99) out.push_back(line.substr(0, 99));
    return out;
}

std::vector<double> read_activities(int n) {
    std::ifstream in(fs::path(TESSARIN_SOURCE_DIR) / "examples" / "HIVPR.ACT");
    std::vector<double> out;
    double v;
    while (static_cast<int>(out.size()) < n && in >> v)
        out.push_back(v);
    return out;
}

// Window average of the scale centred on column c (0-based), 7 residues.
double window_avg(const std::string& s, int c) {
    double sum = 0;
    int k = 0;
    for (int j = c - 3; j <= c + 3; ++j)
        if (j >= 0 && j < static_cast<int>(s.size())) {
            sum += kd_of(s[std::size_t(j)]);
            ++k;
        }
    return k ? sum / k : 0.0;
}

void put_line(std::string& head, int k, const char* text) {
    std::memcpy(&head[std::size_t(k) * 80], text, std::strlen(text));
}

long lit_pixels() {
    long n = 0;
    for (int i = 0; i < GFX_WIDTH * GFX_HEIGHT; ++i)
        n += gfx_pixels()[i] != 0;
    return n;
}

} // namespace

TEST(graphs_demo, hydropathy_profile_and_activity_panels) {
    std::vector<std::string> ali = read_alignment(40);
    std::vector<double> act = read_activities(40);
    ASSERT_EQ(ali.size(), 40u);
    ASSERT_EQ(act.size(), 40u);
    const char* keep = std::getenv("TESSARIN_DEMO_DIR");
    const fs::path out = keep && *keep ? fs::path(keep)
                                       : fs::temp_directory_path() /
                                             ("tessarin-graphs-demo-" + std::to_string(getpid()));
    fs::create_directories(out);

    // Profile: three curves over the 99 columns (first protein, mean of all 40, last protein).
    const int n = 99;
    std::vector<double> xx(n), curves(3 * n);
    for (int c = 0; c < n; ++c) {
        xx[std::size_t(c)] = c + 1;
        double mean = 0;
        for (const auto& s : ali)
            mean += window_avg(s, c);
        curves[std::size_t(c)] = window_avg(ali.front(), c);
        curves[std::size_t(n + c)] = mean / 40;
        curves[std::size_t(2 * n + c)] = window_avg(ali.back(), c);
    }
    std::string head(320, '\0');
    put_line(head, 0, "HIV-1 protease: hydropathy profile");
    put_line(head, 1, "Kyte-Doolittle, window 7");
    put_line(head, 2, "Hydropathy");
    put_line(head, 3, "Position");
    const int area[4] = {8, 5, 74, 17};
    const fs::path profile_png = out / "graf_profile.png";
    fs::remove(profile_png);
    headless_start("png:" + profile_png.string() + " Esc");
    headless_set_throw_on_out_of_keys(true);
    EXPECT_EQ(graf_profile(curves.data(), xx.data(), n, 3, head.data(), area), 0);
    EXPECT_TRUE(fs::exists(profile_png));
    EXPECT_GT(lit_pixels(), 2000);

    // Panels: activity (log10 fold change of lopinavir) against the hydropathy window around
    // columns 82 and 84 (resistance positions) in four panels of kinds 3 and 4.
    const int m = 40;
    std::vector<double> x(4 * m), y(4 * m), pts(4 * m);
    for (int p = 0; p < 4; ++p)
        for (int i = 0; i < m; ++i) {
            double f = window_avg(ali[std::size_t(i)], p % 2 ? 83 : 81);
            x[std::size_t(p * m + i)] = f;
            y[std::size_t(p * m + i)] = act[std::size_t(i)];
            pts[std::size_t(p * m + i)] = act[std::size_t(i)] + 0.1 * std::sin(i);
        }
    std::string titles(320, '\0');
    put_line(titles, 0, "Activity vs hydropathy 79-85");
    put_line(titles, 1, "Activity vs hydropathy 81-87");
    put_line(titles, 2, "Second view 79-85");
    put_line(titles, 3, "Second view 81-87");
    const fs::path panels_png = out / "graf_panels.png";
    const fs::path labels_png = out / "graf_panels_labels.png";
    fs::remove(panels_png);
    fs::remove(labels_png);
    headless_start("png:" + panels_png.string() + " F3 png:" + labels_png.string() + " Esc");
    headless_set_throw_on_out_of_keys(true);
    EXPECT_EQ(graf_(graph_panels{y.data(), x.data(), pts.data(), m, 4, titles.data(), 3, 1}, area),
              0);
    EXPECT_TRUE(fs::exists(panels_png));
    EXPECT_TRUE(fs::exists(labels_png));
    EXPECT_NE(fs::file_size(panels_png), fs::file_size(labels_png));

    // The group axis of the discriminant analysis: two panels of discriminant scores (the
    // hydropathy windows again) against the group, 1 for an activity below 0.5 and 2 above.
    std::vector<double> zero(2 * m, 0.0), score(2 * m), group(2 * m);
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < m; ++i) {
            score[std::size_t(p * m + i)] = x[std::size_t(p * m + i)];
            group[std::size_t(p * m + i)] = act[std::size_t(i)] < 0.5 ? 1 : 2;
        }
    std::string gtitles(160, '\0');
    put_line(gtitles, 0, " Function 1");
    put_line(gtitles, 1, " Function 2");
    const fs::path groups_png = out / "graf_groups.png";
    fs::remove(groups_png);
    headless_start("png:" + groups_png.string() + " Esc");
    headless_set_throw_on_out_of_keys(true);
    EXPECT_EQ(
        graf_(graph_panels{zero.data(), score.data(), group.data(), m, 2, gtitles.data(), 3, 50},
              area),
        0);
    EXPECT_TRUE(fs::exists(groups_png));

    // The diagonal plot: measured activity against a made-up prediction, one panel.
    std::vector<double> measured(act), predicted(m), diag(m);
    for (int i = 0; i < m; ++i)
        predicted[std::size_t(i)] = 0.8 * act[std::size_t(i)] + 0.15 * std::cos(3.0 * i);
    std::string dtitle(80, '\0');
    put_line(dtitle, 0, " Theoretical-Mesured activity ");
    const fs::path diagonal_png = out / "graf_diagonal.png";
    fs::remove(diagonal_png);
    headless_start("png:" + diagonal_png.string() + " Esc");
    headless_set_throw_on_out_of_keys(true);
    EXPECT_EQ(graf_(graph_panels{measured.data(), predicted.data(), diag.data(), m, 1,
                                 dtitle.data(), 4, 1},
                    area),
              0);
    EXPECT_TRUE(fs::exists(diagonal_png));

    headless_set_throw_on_out_of_keys(false);
    headless_start("");
    gfx_reset();
    if (!(keep && *keep)) fs::remove_all(out);
}
