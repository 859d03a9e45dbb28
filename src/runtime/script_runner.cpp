/*
 * Reads a script line by line, turns each line into a command and carries it out against a game
 * session. run checks that a line is short enough and is text, and execute picks the command.
 * Pointer input and frame steps go out through the functions in driver_, while typed text and keys
 * go straight to the session. A command that fails returns false with a reason; run puts the line
 * number before it and stops there. driver_.step is called only from frames, so the effect of a
 * command that steps no frame, such as press, waits for a later one that does.
 */
#include "runtime/script_runner.h"

#include "base/decimal_parse.h"

#include "boxes/open_box.h"
#include "platform/http_client.h"
#include "platform/services.h"
#include "runtime/game_session.h"
#include "ui/markup.h"
#include "ui/pointer_dispatch.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

namespace grumb {

namespace {

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Infinity and NaN are refused here, so the range checks and casts to int in the commands meet
// finite values only.
bool parseNumber(const std::string& text, double& out) {
    return parseDecimal(text, out) && std::isfinite(out);
}

// Names are matched exactly, case included, and Enter and Return give the same key. An unknown
// name gives nothing, which the key command reports.
std::optional<Key> keyByName(const std::string& name) {
    static const std::map<std::string, Key> keys = {{"Delete", Key::Delete},       {"Escape", Key::Escape},
                                                    {"Enter", Key::Enter},         {"Return", Key::Enter},
                                                    {"Backspace", Key::Backspace}, {"Left", Key::Left},
                                                    {"Right", Key::Right},         {"LeftControl", Key::LeftControl}};
    const auto it = keys.find(name);
    if (it == keys.end()) return std::nullopt;
    return it->second;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Longest script line read; a longer one is an error rather than a reason to read on for ever.
constexpr size_t kMaxLineBytes = 4096;
// Longest piece of a script line repeated in an error message.
constexpr size_t kMaxEchoBytes = 120;
// Longest node path repeated in one (the scene's own paths are far shorter).
constexpr size_t kMaxEchoPathBytes = 300;

// Bytes of the UTF-8 character at `i`, or 0 when no valid character starts there.
size_t utf8Length(std::string_view text, size_t i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // The top bits of the first byte give the length: 0xC3 shifted right by 5 leaves 6, so two
    // bytes. A continuation byte such as 0x80 fits no pattern and gives 0.
    const size_t length = byte < 0x80           ? 1
                          : (byte >> 5) == 0x6  ? 2
                          : (byte >> 4) == 0xe  ? 3
                          : (byte >> 3) == 0x1e ? 4
                                                : 0;
    // A character cut off by the end of the text counts as invalid. This check also keeps the loop
    // below inside the view.
    if (length == 0 || i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return 0;
    return length;
}

// True when `text` is UTF-8 without NUL bytes: what a text file holds.
bool isText(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t length = utf8Length(text, i);
        // NUL is a valid one-byte character to utf8Length, so it needs a test of its own.
        if (length == 0 || text[i] == '\0') return false;
        i += length;
    }
    return true;
}

// Script text as it may appear in an error message: control characters and bytes that are not
// UTF-8 written as \xNN, and at most about `limit` bytes of it.
std::string echo(std::string_view text, size_t limit = kMaxEchoBytes) {
    std::string out;
    size_t i = 0;
    // The limit is tested before each piece, so the result can pass it a little: at 119 bytes an
    // escape of 4 still goes in and makes 123.
    while (i < text.size() && out.size() < limit) {
        const size_t length = utf8Length(text, i);
        const auto byte = static_cast<unsigned char>(text[i]);
        // An invalid byte is escaped alone and decoding resumes at the very next one, so readable
        // text after it survives.
        if (length == 0 || byte < 0x20 || byte == 0x7f) {
            out += fmt::format("\\x{:02X}", byte);
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    if (i < text.size()) out += "…";
    return out;
}

// Reads one line of at most kMaxLineBytes (without its '\n'); false at the end of the script.
// `tooLong` is set when the line goes on past the limit (the rest is not read).
bool readLine(std::istream& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    std::istream::int_type c = 0;
    while ((c = in.get()) != std::istream::traits_type::eof()) {
        // The newline is tested before the length, so a line of exactly 4096 bytes passes; one
        // more byte sets tooLong.
        if (c == '\n') return true;
        if (line.size() == kMaxLineBytes) {
            tooLong = true;
            return true;
        }
        line += static_cast<char>(c);
    }
    // A last line without a newline still counts, while a script that ends in a newline gives no
    // extra empty line.
    return !line.empty();
}

// Writes parents before their children. An inactive node leaves out its whole subtree, and the
// root, having no parent, gets no line of its own.
void dumpNode(const Node& node, std::ostream& out) {
    if (!node.active) return;
    if (node.parent()) {
        out << node.path();
        if (node.textInput)
            out << " = \"" << node.textInput->value << "\"";
        else if (node.text)
            out << " = \"" << stripMarkup(node.text->markup) << "\"";
        if (node.image && !node.image->picture.empty()) out << " [" << node.image->picture << "]";
        out << '\n';
    }
    for (const auto& child : node.children()) dumpNode(*child, out);
}

} // namespace

ScriptRunner::ScriptRunner(GameSession& session, int fps, bool realtime, Screenshot screenshot, Driver driver)
    : session_(session), screenshot_(std::move(screenshot)), dt_(1.0f / static_cast<float>(fps)), realtime_(realtime),
      driver_(std::move(driver)) {
    // Functions the caller left out fall back to the session. resize gets no fallback: its absence
    // tells the resize command that there is no window. The lambdas hold `this`, so the runner has
    // to stay at one address while they are in use.
    if (!driver_.pointerDown) driver_.pointerDown = [this](Vec2 p) { session_.pointerDown(p); };
    if (!driver_.pointerMove) driver_.pointerMove = [this](Vec2 p) { session_.pointerMove(p); };
    if (!driver_.pointerUp) driver_.pointerUp = [this](Vec2 p) { session_.pointerUp(p); };
    if (!driver_.step) driver_.step = [this](float dt) { session_.step(dt); };
}

void ScriptRunner::frames(int count) {
    for (int i = 0; i < count; ++i) {
        const auto begin = std::chrono::steady_clock::now();
        driver_.step(dt_);
        // Each frame is timed from its own start, so the time spent in the step counts towards it.
        // After a step longer than dt_ the sleep ends at once, and later frames do not hurry to
        // catch up.
        if (realtime_) std::this_thread::sleep_until(begin + std::chrono::duration<double>(static_cast<double>(dt_)));
    }
}

// The words "no node at path" are more than a message: execute compares them to tell an unknown
// path from other failures under `try`. Change them in both places together.
Node* ScriptRunner::visibleNode(const std::string& path, std::string& reason) {
    Node* node = session_.scene().find(path);
    if (!node) {
        reason = fmt::format("no node at path \"{}\"", echo(path, kMaxEchoPathBytes));
        return nullptr;
    }
    if (!node->activeInHierarchy()) {
        reason = fmt::format("\"{}\" is hidden", echo(path, kMaxEchoPathBytes));
        return nullptr;
    }
    return node;
}

// Presses the centre of the node once the checks show that a finger there would reach it; a failed
// check sends nothing to the driver. With pressOnly the pointer stays down and no frame is
// stepped, which burst and the press command build on.
bool ScriptRunner::tap(const std::string& path, std::string& reason, bool pressOnly) {
    Node* node = visibleNode(path, reason);
    if (!node) return false;
    Node* button = buttonOf(node);
    if (button && !button->button->interactable) {
        reason = fmt::format("\"{}\" is not interactable", echo(path, kMaxEchoPathBytes));
        return false;
    }
    const Vec2 at = node->layout.rect.center();
    Node* hit = hitTest(session_.scene().root(), at);
    bool inside = false;
    // Walks from the hit node up to the root. Passing through the node or its button is enough, so
    // a label that is a child of the button does not count as covering it. With no hit the loop
    // does not run and the tap fails.
    for (Node* n = hit; n; n = n->parent()) inside = inside || n == node || (button && n == button);
    if (!inside) {
        reason = fmt::format("\"{}\" is covered by \"{}\"", echo(path, kMaxEchoPathBytes),
                             hit ? hit->path() : std::string("nothing"));
        return false;
    }
    driver_.pointerDown(at);
    fingerDown_ = true;
    if (!pressOnly) {
        driver_.pointerUp(at);
        fingerDown_ = false;
        frames(1);
    }
    return true;
}

bool ScriptRunner::burst(const std::string& args, std::string& reason) {
    const size_t space = args.find(' ');
    double count = 0;
    // The count has to be whole: 2.5 differs from its floor, 2, and is refused.
    if (space == std::string::npos || !parseNumber(args.substr(0, space), count) || count < 1 || count > 100 ||
        count != std::floor(count)) {
        reason = "burst needs a count from 1 to 100 and a path";
        return false;
    }
    const std::string path = trim(args.substr(space + 1));
    Node* node = visibleNode(path, reason);
    if (!node) return false;
    // The first press goes through tap for its checks, and the others repeat it at the same point.
    // For a count of 3 this is the first press, and the loop below adds two more for i = 1 and 2.
    if (!tap(path, reason, true)) return false;
    const Vec2 at = node->layout.rect.center();
    driver_.pointerUp(at);
    for (int i = 1; i < static_cast<int>(count); ++i) {
        driver_.pointerDown(at);
        driver_.pointerUp(at);
    }
    fingerDown_ = false;
    frames(1);
    return true;
}

bool ScriptRunner::drag(const std::string& args, std::string& reason) {
    // PATH may contain spaces: the last two words are the distances.
    const size_t lastSpace = args.find_last_of(' ');
    // In "Board/Piece A 40 -20" lastSpace is the one before -20 and midSpace the one before 40,
    // which leaves "Board/Piece A" as the path. With only two words there is no midSpace and the
    // command fails.
    const size_t midSpace = lastSpace == std::string::npos ? std::string::npos : args.find_last_of(' ', lastSpace - 1);
    double dx = 0, dy = 0;
    if (midSpace == std::string::npos || !parseNumber(args.substr(midSpace + 1, lastSpace - midSpace - 1), dx) ||
        !parseNumber(args.substr(lastSpace + 1), dy)) {
        reason = "drag needs PATH DX DY";
        return false;
    }
    // A drag asks only that the node is shown; it makes neither the hit test nor the interactable
    // check of tap.
    Node* node = visibleNode(trim(args.substr(0, midSpace)), reason);
    if (!node) return false;
    const Vec2 start = node->layout.rect.center();
    constexpr int kSteps = 12;
    // The press gets a frame of its own before the first move, and so does each move after it.
    // With a DX of 60 every step goes 5 further, and t ends at 1, so the release falls on the last
    // point moved to. That makes 14 frames in all.
    driver_.pointerDown(start);
    frames(1);
    for (int i = 1; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        driver_.pointerMove({start.x + static_cast<float>(dx) * t, start.y + static_cast<float>(dy) * t});
        frames(1);
    }
    driver_.pointerUp({start.x + static_cast<float>(dx), start.y + static_cast<float>(dy)});
    frames(1);
    return true;
}

bool ScriptRunner::resize(const std::string& args, std::string& reason) {
    const size_t space = args.find(' ');
    double width = 0;
    double height = 0;
    if (space == std::string::npos || !parseNumber(args.substr(0, space), width) ||
        !parseNumber(args.substr(space + 1), height) || width < 100 || height < 100 || width > 8192 || height > 8192) {
        reason = "resize needs a width and a height in points, 100 to 8192 each";
        return false;
    }
    // Tested after the arguments, so a malformed size gives the same message with or without a
    // window.
    if (!driver_.resize) {
        reason = "resize works only in the real window (run the script without --headless)";
        return false;
    }
    // Fractions are cut off: a width of 640.9 asks for 640.
    if (!driver_.resize(static_cast<int>(width), static_cast<int>(height))) {
        reason = "the window did not take the size " + args;
        return false;
    }
    frames(1);
    return true;
}

bool ScriptRunner::dump(const std::filesystem::path& file, std::string& reason) {
    // Binary mode keeps each '\n' as written on every platform.
    std::ofstream out(file, std::ios::binary);
    if (!out) {
        reason = "cannot write " + file.string();
        return false;
    }
    dumpNode(session_.scene().root(), out);
    // A full disk shows only as the buffer is written out: the dump is whole or the command fails.
    out.close();
    if (!out) {
        reason = "cannot write " + file.string() + ": the disk refused it (full, or no longer there)";
        return false;
    }
    return true;
}

// The limit is in wall-clock seconds, however fast the frames are simulated. Running out of time
// is no failure: the result is true either way.
bool ScriptRunner::settle(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    HttpClient& http = session_.services().http;
    while (http.pending() > 0 && std::chrono::steady_clock::now() < deadline) {
        frames(1);
        // Unpaced frames would otherwise spin as fast as they can while a request is still on its
        // way.
        if (http.pending() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Runs even when nothing was pending, so `settle 0` still steps one frame.
    frames(1);
    return true;
}

bool ScriptRunner::execute(const std::string& rawLine, std::string& reason) {
    std::string line = trim(rawLine);
    // A tab separates words as a space does (editors put them in); only `type` keeps its text as typed.
    std::replace(line.begin(), line.end(), '\t', ' ');
    if (line.empty() || line[0] == '#') return true;
    bool tolerant = false;
    if (line.rfind("try ", 0) == 0) {
        tolerant = true;
        line = trim(line.substr(4));
    }
    const size_t space = line.find(' ');
    const std::string command = line.substr(0, space);
    const std::string args = space == std::string::npos ? std::string() : trim(line.substr(space + 1));
    // Wraps the result of tap, press, drag and burst; other commands fail under `try` as they do
    // without it. The reason is cleared along with the failure, so a true result leaves no stale
    // message.
    auto tolerate = [&](bool ok) {
        // `try` ignores a hidden or non-interactable node, never an unknown path.
        if (!ok && tolerant && reason.rfind("no node at path", 0) != 0) {
            reason.clear();
            return true;
        }
        return ok;
    };
    double number = 0;
    if (command == "frames" || command == "wait" || command == "settle") {
        if (!parseNumber(args, number) || number < 0 || number > 1e6) {
            reason = command + " needs a number";
            return false;
        }
        // `frames` drops a fraction, while `wait` rounds seconds to the nearest frame. At 60
        // frames a second dt_ is slightly above 1/60, so `wait 0.5` divides to just under 30;
        // rounding gives 30 where cutting off would give 29.
        if (command == "frames")
            frames(static_cast<int>(number));
        else if (command == "wait")
            frames(static_cast<int>(std::lround(number / static_cast<double>(dt_))));
        else
            settle(number);
        return true;
    }
    if (command == "box-roll") {
        // A testing aid: the kind roll of the next box opening, in place of a random draw.
        OpenBox* box = session_.scene().controller<OpenBox>();
        // When the scene has no OpenBox controller, the command fails with this same reason.
        if (!parseNumber(args, number) || number <= 0 || number > static_cast<double>(kHighestRoll) || !box) {
            reason = "box-roll needs a roll above 0 and at most 1000001";
            return false;
        }
        box->forceNextRoll(static_cast<float>(number));
        return true;
    }
    // Checked outside tolerate, so a missing path is an error even after `try`.
    if ((command == "tap" || command == "press") && args.empty()) {
        reason = command + " needs a path";
        return false;
    }
    if (command == "tap" || command == "press") return tolerate(tap(args, reason, command == "press"));
    if (command == "release") {
        // The command takes no path, so the finger is lifted at the position the session's input
        // reports.
        driver_.pointerUp(session_.services().input.pointer());
        fingerDown_ = false;
        frames(1);
        return true;
    }
    if (command == "drag") return tolerate(drag(args, reason));
    if (command == "burst") return tolerate(burst(args, reason));
    if (command == "type") {
        // The rest of the line after "type " is typed as it stands, spaces included.
        const size_t at = rawLine.find("type");
        // Taken from rawLine because line has lost its outer spaces and its tabs. Five characters
        // are skipped, "type" and one separator, so with two spaces before "ab" the text is " ab".
        std::string text = at == std::string::npos || rawLine.size() <= at + 5 ? std::string() : rawLine.substr(at + 5);
        // A script with CRLF line ends leaves a '\r' here that trim removes for the other
        // commands.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.empty()) {
            reason = "type needs the text to type";
            return false;
        }
        session_.typeText(text);
        frames(1);
        return true;
    }
    if (command == "key") {
        const size_t s = args.find(' ');
        const auto key = keyByName(args.substr(0, s));
        const std::string state = s == std::string::npos ? std::string() : trim(args.substr(s + 1));
        // One line sends one change of the key, so a full keystroke takes a `down` line and an
        // `up` line.
        if (!key || (state != "down" && state != "up")) {
            reason = "key needs NAME down|up (names: Delete, Escape, Enter, Backspace, Left, Right)";
            return false;
        }
        session_.key(*key, state == "down");
        frames(1);
        return true;
    }
    if (command == "screenshot") {
        if (args.empty()) {
            reason = "screenshot needs a file name";
            return false;
        }
        // Without a screenshot function the command succeeds and writes nothing, so the same
        // script can run where no picture can be taken.
        if (!screenshot_) return true;
        return screenshot_(args, reason);
    }
    if (command == "dump") return dump(args, reason);
    if (command == "resize") return resize(args, reason);
    reason = "unknown command \"" + echo(command) + "\"";
    return false;
}

int ScriptRunner::run(std::istream& script, std::string& error) {
    std::string line;
    int number = 0;
    bool tooLong = false;
    while (readLine(script, line, tooLong)) {
        ++number;
        // A byte-order mark, as some editors start a UTF-8 file with, is no part of the first command.
        if (number == 1 && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
        const std::string where = "script line " + std::to_string(number) + ": ";
        // Has to come before isText: the cut at the limit may split a character, and the line
        // would then be reported as not text, with the other exit status.
        if (tooLong) {
            error = where + "longer than " + std::to_string(kMaxLineBytes) + " bytes: \"" + echo(line) + "\"";
            return 1;
        }
        if (!isText(line)) {
            error = where + "not text (a NUL byte or bytes that are not UTF-8): \"" + echo(line) + "\"";
            return kNotAScript;
        }
        std::string reason;
        if (!execute(line, reason)) {
            error = where + reason;
            return 1;
        }
    }
    // A read error ends the loop just as the end of the script does, and only bad() tells them
    // apart. The number is that of the line after the last one read.
    if (script.bad()) {
        error = "script line " + std::to_string(number + 1) + ": cannot be read";
        return kNotAScript;
    }
    return 0;
}

} // namespace grumb
