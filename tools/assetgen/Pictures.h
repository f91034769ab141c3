// The table of every picture the game loads: its name, its pack, its design size and how it is drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Draw.h"

namespace assetgen {

// Where a picture ships. World pictures also carry their world index.
enum class PackKind { Main, Links, Story, Splash, Bootstrap, World };

// How a picture is drawn; each kind reads the parameters it documents in Recipes.cpp.
enum class Recipe {
    Panel,
    PopupPiece,
    Button,
    RoundIcon,
    Coin,
    Star,
    Egg,
    EggPlace,
    Present,
    Arrow,
    Dot,
    Badge,
    Check,
    Lock,
    Track,
    BarFrame,
    Separator,
    Hand,
    Door,
    TextPicture,
    Tooltip,
    ScrollThumb,
    Spinner,
    MergeFx,
    EggFx,
    PresentWings,
    PresentClickFx,
    BurstFx,
    Trophy,
    Flower,
    PeekCreature,
    ScFrame,
    ScOverlay,
    ScEffect,
    Particle,
    Creature,
    StoreIcon,
    WorldBackground,
    WorldOverlay,
    SuperCreature,
    Indicator,
    SuperEgg,
    AchievementIcon,
    StarPack,
    PopupArt,
    Splash,
    Portrait,
    StoryPage,
    StoreBadge,
    MoreGames,
    Glow,
    TabBar,
    Pixel,
};

struct Params {
    int a = 0, b = 0, c = 0;  // recipe-specific integers (variant, frame, count, ...)
    Rgb color = pal::purple;
    std::string text;
};

struct Picture {
    std::string name;
    PackKind pack = PackKind::Main;
    int world = -1;       // for PackKind::World
    double w = 0, h = 0;  // design pixels (the 1080 x 1920 design); Bootstrap pictures: fixed pixels
    Recipe recipe = Recipe::Panel;
    Params p;
};

// Every picture of every pack, in a stable order. Names are unique within each pack.
const std::vector<Picture>& pictureTable();

// Draws one picture into a context whose user space is the picture's design size.
// Throws naming the picture when its recipe is not known.
void drawPicture(cairo_t* cr, const Picture& picture);

// Recipe groups (Recipes.cpp, Creatures.cpp, Effects.cpp); each answers false for a recipe it does not draw.
bool drawUiRecipe(cairo_t* cr, const Picture& p);
bool drawCreatureRecipe(cairo_t* cr, const Picture& p);
bool drawEffectRecipe(cairo_t* cr, const Picture& p);

// What a world looks like. Features are drawn by look, not by world index, so the order of the worlds
// (which also picks their music) is only the order of the theme table.
enum class Look { Safari, Ice, Cloud, Ocean, Jungle, Desert, Space, Volcano, Crystal, House, Candy, Rainbow };

// World themes shared by the creature, background and particle drawings.
struct WorldTheme {
    Look look;
    bool flying;  // its creatures float, so they cast no ground shadow
    const char* name;
    const char* words[6];
    Rgb sky, ground, accent;  // background colours
    Rgb body[6];              // creature body colours by position
};
const WorldTheme& worldTheme(int world);
constexpr int kWorldCount = 12;

// Super creatures by standard index: omegasus, kappatron, omicron, zetarion, alphazoid.
struct SuperTheme {
    const char* name;
    Rgb color;
};
const SuperTheme& superTheme(int index);
constexpr int kSuperCount = 5;
constexpr int kSuperLevels = 4;

// Creature blob drawn centred on its canvas (also used by popups, story pages and the splash).
void drawCreatureBody(cairo_t* cr, int world, int pos, double cx, double footY, double size, bool eyesClosed);
void drawSuperCreatureBody(cairo_t* cr, int index, int level, double cx, double cy, double size,
                           bool silhouette);

}  // namespace assetgen
