/*
 * Turns a sound or music name into mono float samples and saves such samples as WAV. synthSound
 * picks a recipe by name and synthMusic composes a 16-bar loop from a seeded random walk; both mix
 * tones and noise into a Mix buffer and pass it through finish, which sets the loudness. The seeds
 * are constants in this code, so a change to a seed, or to the number or order of random draws,
 * changes the result. writeWav then clamps and quantises the samples.
 */
#include "Audio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "Draw.h"

namespace assetgen {

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. A name added here also needs a branch in synthSound, which throws for names it does
// not match.
const std::vector<std::string>& soundNames() {
    static const std::vector<std::string> names = {"achievement_unlocked",
                                                   "activate_super_pobbo",
                                                   "active_coin_click",
                                                   "button_click",
                                                   "coin_purchase",
                                                   "doors_closing",
                                                   "egg_appear",
                                                   "hatch_egg",
                                                   "hatch_super_pobbo_egg",
                                                   "level_up",
                                                   "merge_final",
                                                   "merge_vedoro",
                                                   "next_button",
                                                   "open_present",
                                                   "open_present_burst",
                                                   "open_present_expanding",
                                                   "passive_coin1",
                                                   "passive_coin2",
                                                   "passive_coin3",
                                                   "passive_coin4",
                                                   "present_coins",
                                                   "present_stars",
                                                   "special_present_burst",
                                                   "star_purchase",
                                                   "super_pobbo_recharged",
                                                   "superpobbo_alphazoid",
                                                   "superpobbo_kappatron",
                                                   "superpobbo_omegasus",
                                                   "superpobbo_omicron",
                                                   "superpobbo_zetarion",
                                                   "switch_regions_down",
                                                   "switch_regions_up"};
    return names;
}

// Unlike synthSound, synthMusic does not reject unknown names: one added here plays in the default
// style until it gets its own Style entry.
const std::vector<std::string>& musicNames() {
    static const std::vector<std::string> names = {"gameplay_music", "gameplay_music_house",
                                                   "gameplay_music_sea", "gameplay_music_space"};
    return names;
}

namespace {

constexpr double kTau = 2 * M_PI;

// Equal temperament anchored at note 69 = 440 Hz; twelve notes up doubles the frequency, so 81
// gives 880 Hz.
double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A buffer that tones are mixed into; with `wrap` set, writes past the end come back at the start.
struct Mix {
    std::vector<float> s;
    bool wrap = false;
    // The length is cut down to whole samples: 0.5 s gives 11025.
    explicit Mix(double seconds, bool w = false)
        : s(static_cast<size_t>(seconds * kSampleRate), 0.f), wrap(w) {}
    // Takes an exact sample count, so that a loop can be a whole number of beats long.
    explicit Mix(size_t samples, bool w) : s(samples, 0.f), wrap(w) {}

    // With wrap, index 1003 in a buffer of 1000 lands on 3, so a note's tail rings on over the
    // loop start; this needs a non-empty buffer. Without wrap, samples past the end are dropped,
    // which cuts a tone that is too long for its buffer.
    void add(size_t i, double v) {
        if (wrap)
            s[i % s.size()] += static_cast<float>(v);
        else if (i < s.size())
            s[i] += static_cast<float>(v);
    }

    // A tone with harmonics and an attack/exponential-decay envelope; `glide` bends the pitch (octaves).
    void tone(double at, double dur, double hz, double amp, double decay,
              std::initializer_list<double> harmonics, double glide = 0, double attack = 0.004) {
        const size_t start = static_cast<size_t>(at * kSampleRate);
        const size_t n = static_cast<size_t>(dur * kSampleRate);
        double phase = 0;
        for (size_t k = 0; k < n; ++k) {
            const double t = static_cast<double>(k) / kSampleRate;
            // The pitch moves evenly in octaves and reaches hz * 2^glide at the end: 300 Hz with
            // glide 2 ends near 1200 Hz.
            const double f = hz * std::pow(2.0, glide * t / dur);
            // The phase is summed sample by sample because f changes with the glide; computing it
            // as f * t would bend the pitch by the wrong amount.
            phase += kTau * f / kSampleRate;
            // A linear rise over `attack` seconds times an exponential fall. With decay 10 the
            // level is down to about 37% after 0.1 s.
            double env = std::exp(-t * decay) * std::min(1.0, t / attack);
            // Fade the last 10 ms so nothing ends on a step.
            const double tail = (dur - t) / 0.01;
            // Halfway through the fade, 5 ms before the end, the factor is 0.5. The max keeps
            // rounding from turning it negative.
            if (tail < 1) env *= std::max(0.0, tail);
            double v = 0;
            int h = 1;
            for (double a : harmonics) {
                // Entry h of the list is the strength of h times the base frequency, and a 0
                // leaves that harmonic out. The sum is not normalised here; finish evens out the
                // level.
                v += a * std::sin(phase * h);
                ++h;
            }
            add(start + k, v * env * amp);
        }
    }

    // White noise through a one-pole low-pass, with a fixed 2 ms attack and the same 10 ms end
    // fade as tone. Each call has its own generator, so its sound depends on the seed passed in
    // and not on earlier calls.
    void noise(double at, double dur, double amp, double decay, double lowpass, uint64_t seed) {
        Rng rng(seed);
        const size_t start = static_cast<size_t>(at * kSampleRate);
        const size_t n = static_cast<size_t>(dur * kSampleRate);
        double y = 0;
        const double a = std::clamp(lowpass, 0.01, 1.0);
        for (size_t k = 0; k < n; ++k) {
            const double t = static_cast<double>(k) / kSampleRate;
            // y moves a share `a` of the way to each new random value: 1 passes the noise through,
            // while 0.05 follows slowly and leaves a dull, quieter rumble.
            y += a * (rng.range(-1, 1) - y);
            double env = std::exp(-t * decay) * std::min(1.0, t / 0.002);
            const double tail = (dur - t) / 0.01;
            if (tail < 1) env *= std::max(0.0, tail);
            add(start + k, y * env * amp);
        }
    }
};

// Harmonic strengths starting at the base frequency; this one sounds harmonics 1, 3 and 5. The
// arrays behind these namespace-scope lists live as long as the lists, so passing them by value is
// fine.
const std::initializer_list<double> kBell = {1.0, 0.0, 0.35, 0.0, 0.15};
const std::initializer_list<double> kPluck = {1.0, 0.5, 0.25, 0.12};
const std::initializer_list<double> kPure = {1.0};
const std::initializer_list<double> kSoft = {1.0, 0.2};

// Two overlapping bells, the second five semitones higher, 50 ms later and at 80% strength. The
// pair ends 0.35 s after `at`, which a buffer must leave room for.
void coinDing(Mix& m, double at, double pitch, double amp) {
    m.tone(at, 0.25, midiHz(pitch), amp, 14, kBell);
    m.tone(at + 0.05, 0.3, midiHz(pitch + 5), amp * 0.8, 12, kBell);
}

// Steps are semitones above root: root 72 with {0, 4, 7, 12} plays 72, 76, 79 and 84. The last
// note starts at `at` + (count - 1) * gap and rings for len, so the buffer must cover both.
void arpeggio(Mix& m, double at, double root, std::initializer_list<int> steps, double gap, double amp,
              double len) {
    double t = at;
    for (int s : steps) {
        m.tone(t, len, midiHz(root + s), amp, 5, kBell);
        t += gap;
    }
}

// Scales the buffer so that its loudest sample reaches `peak`: a maximum of 1.6 is multiplied by
// 0.5. The amplitudes in a recipe therefore set only the balance inside one sound, not its final
// volume. A silent buffer comes back unchanged, which avoids a division by zero.
std::vector<float> finish(std::vector<float> s, double peak = 0.8) {
    float mx = 0;
    for (float v : s) mx = std::max(mx, std::fabs(v));
    if (mx > 0) {
        const float g = static_cast<float>(peak) / mx;
        for (float& v : s) v *= g;
    }
    return s;
}

}  // namespace

std::vector<float> synthSound(const std::string& n) {
    // The longer default covers recipes that ring past 0.9 s; level_up, for one, ends at 1.26 s.
    // Branches that assign a new Mix must do so before their first tone, because the assignment
    // discards what was mixed so far.
    Mix m(n.rfind("superpobbo_", 0) == 0 || n == "level_up" || n == "activate_super_pobbo" ? 1.4 : 0.9);
    if (n == "button_click") {
        m = Mix(0.08);
        m.tone(0, 0.06, 1400, 0.8, 60, kSoft, -0.5);
        m.noise(0, 0.02, 0.3, 150, 0.5, 1);
    } else if (n == "next_button") {
        m = Mix(0.15);
        m.tone(0, 0.06, 900, 0.7, 50, kSoft);
        m.tone(0.06, 0.08, 1350, 0.7, 45, kSoft);
    } else if (n == "achievement_unlocked") {
        arpeggio(m, 0, 72, {0, 4, 7, 12}, 0.09, 0.6, 0.5);
    } else if (n == "activate_super_pobbo") {
        m.tone(0, 0.7, 300, 0.6, 2, kPluck, 2.0, 0.05);
        arpeggio(m, 0.5, 79, {0, 7, 12, 19}, 0.07, 0.5, 0.6);
    } else if (n == "active_coin_click") {
        m = Mix(0.4);
        coinDing(m, 0, 88, 0.6);
    } else if (n == "coin_purchase" || n == "present_coins") {
        // Alternates between notes 86 and 89, one ding every 80 ms.
        for (int i = 0; i < 4; ++i) coinDing(m, i * 0.08, 86 + (i % 2) * 3, 0.5);
    } else if (n == "doors_closing") {
        m = Mix(1.2);
        m.tone(0, 0.6, 70, 0.9, 5, kPluck, -0.4);
        m.noise(0, 1.0, 0.5, 4, 0.05, 2);
        m.tone(0.45, 0.5, 55, 0.9, 8, kPluck);
    } else if (n == "egg_appear") {
        m = Mix(0.35);
        m.tone(0, 0.25, 400, 0.7, 14, kSoft, 1.2, 0.01);
    } else if (n == "hatch_egg" || n == "hatch_super_pobbo_egg") {
        // Two cracks with different seeds, so that the second is not a copy of the first, followed
        // by a tone rising an octave from 500 Hz.
        m.noise(0, 0.08, 0.7, 40, 0.6, 3);
        m.noise(0.1, 0.08, 0.6, 40, 0.6, 4);
        m.tone(0.18, 0.3, 500, 0.7, 10, kSoft, 1.0, 0.01);
        if (n == "hatch_super_pobbo_egg") arpeggio(m, 0.3, 84, {0, 4, 7}, 0.08, 0.4, 0.4);
    } else if (n == "level_up") {
        arpeggio(m, 0, 67, {0, 4, 7}, 0.12, 0.5, 0.4);
        // The held chord enters at 0.36 s, just where a fourth arpeggio note would fall (3 *
        // 0.12), and repeats the arpeggio's notes with the lowest moved up an octave.
        m.tone(0.36, 0.9, midiHz(79), 0.5, 2.5, kBell);
        m.tone(0.36, 0.9, midiHz(76), 0.4, 2.5, kBell);
        m.tone(0.36, 0.9, midiHz(72), 0.4, 2.5, kBell);
    } else if (n == "merge_final") {
        for (int s : {0, 4, 7, 12}) m.tone(0, 0.85, midiHz(72 + s), 0.35, 3, kBell);
        m.noise(0, 0.3, 0.2, 10, 0.3, 5);
    } else if (n == "merge_vedoro") {
        m = Mix(0.5);
        m.noise(0, 0.25, 0.4, 12, 0.15, 6);
        m.tone(0.12, 0.3, 600, 0.7, 12, kSoft, 1.0, 0.01);
    } else if (n == "open_present") {
        m = Mix(0.5);
        m.noise(0, 0.3, 0.5, 10, 0.4, 7);
        m.tone(0.25, 0.2, 700, 0.6, 16, kSoft, 0.6);
    } else if (n == "open_present_burst" || n == "special_present_burst") {
        m.noise(0, 0.35, 0.8, 9, 0.5, 8);
        m.tone(0, 0.3, 180, 0.8, 10, kPluck, -0.5);
        if (n == "special_present_burst") arpeggio(m, 0.15, 84, {0, 4, 7, 12}, 0.06, 0.4, 0.5);
    } else if (n == "open_present_expanding") {
        m.tone(0, 0.8, 250, 0.6, 1, kSoft, 1.5, 0.1);
        m.noise(0, 0.8, 0.15, 1, 0.2, 9);
    } else if (n.rfind("passive_coin", 0) == 0) {
        m = Mix(0.3);
        // Relies on the name ending in a digit from 1: "passive_coin1" gives k = 0 and note 91,
        // "passive_coin4" gives k = 3 and note 97.
        const int k = n.back() - '1';
        m.tone(0, 0.2, midiHz(91 + k * 2), 0.45, 20, kBell);
    } else if (n == "present_stars" || n == "star_purchase") {
        for (int i = 0; i < 5; ++i) m.tone(i * 0.06, 0.35, midiHz(88 + i * 2), 0.35, 10, kBell);
    } else if (n == "super_pobbo_recharged") {
        arpeggio(m, 0, 76, {0, 5, 9, 12}, 0.08, 0.45, 0.45);
    } else if (n.rfind("superpobbo_", 0) == 0) {
        // One motif per super creature, each in its own register.
        const std::string who = n.substr(11);
        // The last value serves "zetarion" and also any other name with this prefix, so a new one
        // does not reach the throw below.
        const int base = who == "alphazoid"   ? 60
                         : who == "kappatron" ? 64
                         : who == "omegasus"  ? 55
                         : who == "omicron"   ? 67
                                              : 62;
        m.tone(0, 0.6, midiHz(base - 12), 0.5, 3, kPluck, 0, 0.02);
        arpeggio(m, 0.1, base, {0, 7, 12, 16, 19}, 0.09, 0.4, 0.6);
    } else if (n == "switch_regions_up" || n == "switch_regions_down") {
        // The last letter tells "up" from "down". Up glides from 300 Hz to about 689 Hz, down from
        // 700 Hz to about 305 Hz.
        const double dir = n.back() == 'p' ? 1.0 : -1.0;
        m = Mix(0.5);
        m.noise(0, 0.4, 0.5, 5, 0.12, 10);
        m.tone(0, 0.4, dir > 0 ? 300 : 700, 0.5, 4, kSoft, dir * 1.2, 0.03);
    } else {
        // Stops a listed name without a recipe from ending up as a silent file.
        throw std::runtime_error("no sound recipe for \"" + n + "\"");
    }
    return finish(std::move(m.s));
}

std::vector<float> synthMusic(const std::string& name) {
    struct Style {
        double bpm;
        int root;  // MIDI note of the key
        bool minor;
        int timbre;  // 0 marimba, 1 pad and bubbles, 2 bells in space, 3 music box
        uint64_t seed;
    };
    // The last entry serves "gameplay_music" and any name not matched above it.
    const Style st = name == "gameplay_music_sea"     ? Style{80, 62, false, 1, 11}
                     : name == "gameplay_music_space" ? Style{90, 57, true, 2, 12}
                     : name == "gameplay_music_house" ? Style{110, 65, false, 3, 13}
                                                      : Style{100, 60, false, 0, 14};
    const int bars = 16, beatsPerBar = 4;
    // Rounded to whole samples so that the loop length falls exactly on the beat grid. At 80 bpm
    // 16537.5 becomes 16538, and beatSec is derived from the rounded value so that the notes
    // follow the same grid.
    const size_t beat = static_cast<size_t>(std::lround(kSampleRate * 60.0 / st.bpm));
    const double beatSec = static_cast<double>(beat) / kSampleRate;
    // 64 beats; at 100 bpm that is 64 * 13230 = 846720 samples, or 38.4 s.
    Mix m(beat * static_cast<size_t>(bars * beatsPerBar), true);

    const int major[] = {0, 2, 4, 5, 7, 9, 11};
    const int minorScale[] = {0, 2, 3, 5, 7, 8, 10};
    const int* scale = st.minor ? minorScale : major;
    const int progression[] = {0, 5, 3, 4};  // I vi IV V (i VI iv v in minor)
    // Maps a scale step to a MIDI note, seven steps to the octave. In C major at root 60, step 9
    // gives 60 + 4 + 12 = 76 and step -1 gives 60 + 11 - 12 = 59. The double modulo and the floor
    // are there for negative steps, since % alone would give a negative index.
    auto degree = [&](int d) {
        return st.root + scale[((d % 7) + 7) % 7] + 12 * static_cast<int>(std::floor(d / 7.0));
    };

    Rng rng(st.seed);
    // A scale step, not a MIDI note: 7 is the key note one octave up. It carries over from bar to
    // bar, so the walk does not restart.
    int melody = 7;
    for (int bar = 0; bar < bars; ++bar) {
        const int chord = progression[bar % 4];
        const double t0 = bar * beatsPerBar * beatSec;
        // Bass on beats 1 and 3.
        for (int b : {0, 2})
            m.tone(t0 + b * beatSec, beatSec * 1.8, midiHz(degree(chord) - 24), 0.35, 2.5, kSoft, 0, 0.01);
        // Chord: a pad (sea, space) or short stabs (others).
        for (int k : {0, 2, 4}) {
            // Steps 0, 2 and 4 above the chord's root form a triad within the scale, played an
            // octave down.
            const double hz = midiHz(degree(chord + k) - 12);
            // Pads last the whole bar and swell in over 0.4 s; the other styles get a short stab
            // half a beat after each beat.
            if (st.timbre == 1 || st.timbre == 2)
                m.tone(t0, beatSec * 4, hz, 0.09, 0.3, kSoft, 0, 0.4);
            else
                for (int b = 0; b < 4; ++b)
                    m.tone(t0 + (b + 0.5) * beatSec, beatSec * 0.6, hz, 0.06, 6, kPluck);
        }
        // Melody: a gentle walk over the scale, resting now and then.
        for (int e = 0; e < 8; ++e) {
            // A rest uses one random number and a note two, from the same generator that later
            // places the bubbles. An added or removed draw shifts the whole melody after it.
            if (rng.next() < 0.3) continue;
            melody += static_cast<int>(std::lround(rng.range(-2.4, 2.4)));
            melody = std::clamp(melody, 3, 13);
            // On beats 1 and 3 the walk snaps to the chord's root, or to its third if it had
            // climbed above step 10. Step 12 over chord 5 becomes 14, one above the clamp, until
            // the next note pulls it back.
            if (e % 4 == 0) melody = chord + 7 + (melody > 10 ? 2 : 0);
            const double at = t0 + e * beatSec / 2;
            const double hz = midiHz(degree(melody));
            switch (st.timbre) {
                case 0:
                    m.tone(at, beatSec * 0.9, hz, 0.22, 7, kPluck);
                    break;
                case 1:
                    m.tone(at, beatSec, hz, 0.18, 4, kSoft, 0, 0.02);
                    break;
                case 2:
                    m.tone(at, beatSec * 1.6, hz, 0.18, 2.5, kBell);
                    break;
                default:
                    m.tone(at, beatSec * 0.8, hz * 2, 0.16, 6, kBell);
                    break;
            }
        }
        // Soft percussion: a shaker on off-beats, bubbles for the sea.
        for (int b = 0; b < 4; ++b) {
            // Each hit has its own seed, so the shaker does not repeat one identical burst. Style
            // seed 11 uses 1100 to 1163, which does not overlap the range of another style, and
            // the melody's generator is left untouched.
            m.noise(t0 + (b + 0.5) * beatSec, 0.05, st.timbre == 2 ? 0.03 : 0.06, 60, 0.7,
                    st.seed * 100 + static_cast<uint64_t>(bar * 4 + b));
            // The timbre test comes first, so the other styles draw no random number here.
            if (st.timbre == 1 && rng.next() < 0.5)
                m.tone(t0 + (b + rng.next()) * beatSec, 0.12, rng.range(500, 900), 0.08, 20, kPure, 1.0,
                       0.01);
        }
    }
    // A lower peak than the 0.8 used for sound effects keeps the music beneath them.
    return finish(std::move(m.s), 0.6);
}

// Writes a 44-byte header and then the samples. The helpers emit the low byte first by shifting,
// so the file is little-endian, as WAV requires, on any host.
void writeWav(const std::vector<float>& samples, const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) {
        const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
        out.write(b, 4);
    };
    auto u16 = [&](uint16_t v) {
        const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
        out.write(b, 2);
    };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8
    // for the data chunk's header, then the samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kSampleRate);
    // Bytes per second, followed by bytes per sample frame and bits per sample. These three must
    // change together with the sample format or the channel count.
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (float v : samples) {
        // Clamping first prevents wrap-around in the 16-bit cast. 0.5 becomes 16384, and -1
        // becomes -32767, so the scale is symmetric.
        const int s = static_cast<int>(std::lround(std::clamp(v, -1.f, 1.f) * 32767));
        u16(static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace assetgen
