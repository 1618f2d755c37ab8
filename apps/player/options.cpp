#include "options.h"

#include <cstdlib>

#include <CLI/CLI.hpp>

#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/text/format.h"
#include "base/text/parse.h"
#include "base/text/strings.h"
#include "engine/application.h"
#include "engine/assets/texture.h"
#include "engine/platform/settings.h"

namespace player {
namespace {

std::vector<Answer> ReadAnswers(const std::string& list) {
    std::vector<Answer> answers;
    for (const std::string& word : base::Split(list, ",", base::EmptyParts::Skip)) {
        if (word != "confirm" && word != "close") {
            throw base::ArgumentError("--answer: \"" + word + "\" is neither confirm nor close");
        }
        answers.push_back(word == "confirm" ? Answer::Confirm : Answer::Close);
    }
    return answers;
}

void ReadSize(const std::string& size, engine::ui::DisplayOptions& display) {
    const auto sides = base::Split(size, "x");
    const auto side = [&](size_t index) {
        const int pixels = sides.size() == 2 ? base::TryParse<int>(sides[index]).value_or(0) : 0;
        if (pixels < 1 || pixels > engine::Texture::kMaxSide) {
            throw base::ArgumentError("--size: \"" + size + "\" is no size such as 1280x720");
        }
        return pixels;
    };
    display.width = side(0);
    display.height = side(1);
}

bool HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER"); }

}  // namespace

std::optional<Options> ReadOptions(int argc, char** argv) {
    Options options;
    std::string builtin;
    std::string data;
    bool headless = false;
    std::optional<std::string> answers;
    std::optional<std::string> size;

    CLI::App app("Runs the launcher, and then the game that it downloads.", "player");
    app.add_option("--builtin", builtin, "The app's built-in files")->check(CLI::ExistingDirectory);
    app.add_option("--data", data, "The folder to write to, made if it is missing");
    app.add_flag("--headless", headless, "Runs off screen");
    app.add_option("--scene", options.scene, "The first scene")->capture_default_str();
    app.add_option("--answer", answers, "Answers the dialogs in turn: confirm,close,... After the list, close");
    app.add_option("--until", options.until,
                   "Ends once this scene is drawn, or with 1 if it never is: a built-in scene, Ready or UI");
    app.add_option("--screenshot", options.screenshot, "Saves the last frame in this PNG file");
    app.add_option("--size", size, "The screen's size (1280x720)");
    app.add_flag("--verbose", options.verbose, "Prints the whole console, not only its errors");
    app.add_flag("--log", options.printLog, "Prints the data folder's log readably, and runs nothing");
    app.set_version_flag("--version", base::Concat("player ", engine::Application::kEngineVersion));
    // What the player does not know is named before anything that it misses.
    app.allow_extras();
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        app.exit(help);
        return std::nullopt;
    } catch (const CLI::CallForVersion& version) {
        app.exit(version);
        return std::nullopt;
    }
    if (const auto extras = app.remaining(); !extras.empty()) {
        const std::string& first = extras.front();
        throw base::ArgumentError(first.starts_with("-") ? first + ": there is no such option; --help lists them"
                                                         : first + ": the player takes no such argument");
    }
    if (!app.count("--data")) throw base::ArgumentError("--data is required");

    if (data.empty()) throw base::ArgumentError("--data: the folder has no name");
    if (options.printLog) {
        options.engine.dataFolder = data;
        return options;
    }
    if (builtin.empty()) throw base::ArgumentError("--builtin is required");
    if (!base::FileExists(base::JoinPath(builtin, engine::Settings::kFileName))) {
        throw base::ArgumentError("--builtin: " + builtin + " holds no " + engine::Settings::kFileName);
    }
    if (!headless && !HasDisplay()) throw base::ArgumentError("There is no display; --headless runs off screen");
    // Absolute, because the launcher makes file URLs of them.
    options.engine = {.builtinFolder = base::FullPath(builtin),
                      .dataFolder = base::FullPath(data),
                      .display = {.windowed = !headless, .title = "Lumbra"}};
    if (size) ReadSize(*size, options.engine.display);
    if (answers || headless) options.answers = ReadAnswers(answers.value_or(""));
    return options;
}

}  // namespace player
