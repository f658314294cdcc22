// What the core makes of the events a real X server and GDK deliver: each fixture under
// gdk-events/ (recorded by record-gdk-events.sh) is replayed through the GTK host's
// translation into the core on the headless host, and the Win32 messages its two windows
// get must be the expected ones; the headless host's input helpers, doing the same user
// action, must produce exactly the same messages. No display is needed.
#include "host/gtk/input_translation.h"
#include "host/headless/headless_host.h"
#include "windows.h"
#include "windowsx.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace platform;
using namespace platform::gtk;
using headless::HeadlessHost;

// Where the recorder put its windows A and B.
constexpr RECT rectA{100, 100, 400, 300};
constexpr RECT rectB{500, 100, 800, 300};

// --- the fixture files ---

struct RecordedEvent {
    std::string window; // "A" or "B"
    GdkInput input;
};

class RecordedKeyboardMap final : public KeyboardMap {
public:
    unsigned unshiftedKeysym(unsigned keycode, unsigned group, bool numLock) const override
    {
        auto found = unshifted.find({keycode, group, numLock});
        return found == unshifted.end() ? 0 : found->second;
    }
    std::vector<unsigned> levelZeroKeysyms(unsigned keycode) const override
    {
        auto found = levelZero.find(keycode);
        return found == levelZero.end() ? std::vector<unsigned>{} : found->second;
    }
    std::map<std::tuple<unsigned, unsigned, bool>, unsigned> unshifted;
    std::map<unsigned, std::vector<unsigned>> levelZero;
};

struct Recording {
    std::map<std::string, RECT> windows;
    RecordedKeyboardMap keyboard;
    std::vector<RecordedEvent> events;
};

std::map<std::string, std::string> fieldsOf(std::istringstream& line)
{
    std::map<std::string, std::string> fields;
    std::string token;
    while (line >> token)
        if (auto equals = token.find('='); equals != std::string::npos)
            fields[token.substr(0, equals)] = token.substr(equals + 1);
    return fields;
}

unsigned number(const std::map<std::string, std::string>& fields, const char* name)
{
    auto found = fields.find(name);
    return found == fields.end() ? 0 : static_cast<unsigned>(std::stoul(found->second, nullptr, 0));
}

double real(const std::map<std::string, std::string>& fields, const char* name)
{
    auto found = fields.find(name);
    return found == fields.end() ? 0 : std::stod(found->second);
}

int gdkValue(const std::string& name, std::initializer_list<std::pair<const char*, int>> values)
{
    for (const auto& [text, value] : values)
        if (name == text)
            return value;
    ADD_FAILURE() << "unknown value " << name;
    return -1;
}

Recording readRecording(const std::string& action)
{
    Recording recording;
    std::ifstream file(std::string(QUORBELIX_GDK_EVENTS_DIR) + "/" + action + ".events");
    EXPECT_TRUE(file.good()) << "no fixture for " << action;
    const std::map<std::string, GdkInput::Kind> kinds = {
        {"motion", GdkInput::Kind::motion},
        {"button-press", GdkInput::Kind::buttonPress},
        {"2button-press", GdkInput::Kind::doubleButtonPress},
        {"3button-press", GdkInput::Kind::tripleButtonPress},
        {"button-release", GdkInput::Kind::buttonRelease},
        {"scroll", GdkInput::Kind::scroll},
        {"enter", GdkInput::Kind::enter},
        {"leave", GdkInput::Kind::leave},
        {"key-press", GdkInput::Kind::keyPress},
        {"key-release", GdkInput::Kind::keyRelease},
    };
    std::string text;
    while (std::getline(file, text)) {
        if (text.empty() || text[0] == '#')
            continue;
        std::istringstream line(text);
        std::string type;
        line >> type;
        if (type == "window") {
            std::string name;
            line >> name;
            auto fields = fieldsOf(line);
            LONG x = static_cast<LONG>(number(fields, "x")), y = static_cast<LONG>(number(fields, "y"));
            recording.windows[name] = RECT{x, y, x + static_cast<LONG>(number(fields, "width")),
                                           y + static_cast<LONG>(number(fields, "height"))};
            continue;
        }
        auto fields = fieldsOf(line);
        if (type == "keymap") {
            const unsigned keycode = number(fields, "keycode");
            recording.keyboard.unshifted[{keycode, number(fields, "group"), number(fields, "numlock") != 0}] =
                number(fields, "unshifted");
            std::vector<unsigned> keysyms;
            std::istringstream list(fields["level0"]);
            for (std::string keysym; std::getline(list, keysym, ',');)
                if (keysym != "none")
                    keysyms.push_back(static_cast<unsigned>(std::stoul(keysym, nullptr, 0)));
            recording.keyboard.levelZero[keycode] = keysyms;
            continue;
        }
        auto kind = kinds.find(type);
        if (kind == kinds.end()) {
            ADD_FAILURE() << "unknown line in " << action << ": " << text;
            continue;
        }
        RecordedEvent event;
        event.window = fields["window"];
        GdkInput& input = event.input;
        input.window = event.window == "B" ? &rectB : &rectA;
        input.kind = kind->second;
        input.time = number(fields, "time");
        input.xRoot = real(fields, "x_root");
        input.yRoot = real(fields, "y_root");
        input.state = number(fields, "state");
        input.button = number(fields, "button");
        input.keyval = number(fields, "keyval");
        input.keycode = number(fields, "keycode");
        input.group = number(fields, "group");
        input.deltaY = real(fields, "delta_y");
        if (fields.count("direction"))
            input.scrollDirection = gdkValue(fields["direction"], {{"up", 0}, {"down", 1}, {"left", 2}, {"right", 3},
                                                                   {"smooth", 4}});
        if (fields.count("mode"))
            input.crossingMode = gdkValue(fields["mode"], {{"normal", 0}, {"grab", 1}, {"ungrab", 2}});
        if (fields.count("detail"))
            input.crossingDetail = gdkValue(fields["detail"], {{"ancestor", 0},
                                                               {"virtual", 1},
                                                               {"inferior", 2},
                                                               {"nonlinear", 3},
                                                               {"nonlinear-virtual", 4}});
        recording.events.push_back(event);
    }
    return recording;
}

// --- the two windows and what they get ---

std::vector<std::string>* messageLog = nullptr;
std::map<HWND, std::string> windowNames;

std::string hex(std::uint64_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

std::string point(LPARAM lParam)
{
    return std::to_string(GET_X_LPARAM(lParam)) + "," + std::to_string(GET_Y_LPARAM(lParam));
}

// One line per message that input makes: key and character messages with wParam and
// lParam, mouse messages with their keys and client point (the wheel: delta and screen
// point), the menu's SC_KEYMENU with its character.
std::string describe(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN: return "WM_KEYDOWN " + hex(wParam) + " " + hex(static_cast<DWORD>(lParam));
    case WM_KEYUP: return "WM_KEYUP " + hex(wParam) + " " + hex(static_cast<DWORD>(lParam));
    case WM_SYSKEYDOWN: return "WM_SYSKEYDOWN " + hex(wParam) + " " + hex(static_cast<DWORD>(lParam));
    case WM_SYSKEYUP: return "WM_SYSKEYUP " + hex(wParam) + " " + hex(static_cast<DWORD>(lParam));
    case WM_CHAR: return "WM_CHAR " + hex(wParam);
    case WM_SYSCHAR: return "WM_SYSCHAR " + hex(wParam);
    case WM_MOUSEMOVE: return "WM_MOUSEMOVE " + hex(wParam) + " " + point(lParam);
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN " + hex(wParam) + " " + point(lParam);
    case WM_LBUTTONUP: return "WM_LBUTTONUP " + hex(wParam) + " " + point(lParam);
    case WM_LBUTTONDBLCLK: return "WM_LBUTTONDBLCLK " + hex(wParam) + " " + point(lParam);
    case WM_MOUSEWHEEL:
        return "WM_MOUSEWHEEL " + std::to_string(GET_WHEEL_DELTA_WPARAM(wParam)) + " " + hex(LOWORD(wParam)) + " " +
               point(lParam);
    case WM_MOUSELEAVE: return "WM_MOUSELEAVE";
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_KEYMENU)
            return "SC_KEYMENU " + hex(static_cast<std::uint64_t>(lParam));
        return {};
    default: return {};
    }
}

LRESULT CALLBACK recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (std::string line = describe(message, wParam, lParam); !line.empty() && messageLog != nullptr)
        messageLog->push_back(windowNames[window] + ":" + line);
    if (message == WM_MOUSEMOVE) {
        // As controls with a hover look do: WM_MOUSELEAVE shows where the pointer left.
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
        TrackMouseEvent(&track);
    }
    if (message == WM_SYSCOMMAND)
        return 0; // no menu loop here: what asked for it is recorded
    return DefWindowProcW(window, message, wParam, lParam);
}

class TwoWindows {
public:
    TwoWindows()
    {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = recordingProcedure;
        windowClass.lpszClassName = u"QbRecordedInput";
        RegisterClassExW(&windowClass);
        a = make(rectA, "A");
        b = make(rectB, "B");
        SetActiveWindow(a);
        SetFocus(a);
        host.moveMouse(POINT{200, 200});
        host.runUntilIdle();
        messageLog = &log;
    }
    ~TwoWindows()
    {
        messageLog = nullptr;
        windowNames.clear();
    }
    HWND handle(const std::string& name) const { return name == "B" ? b : a; }

    HeadlessHost host;
    HWND a = nullptr;
    HWND b = nullptr;
    std::vector<std::string> log;

private:
    HWND make(const RECT& rect, const char* name)
    {
        HWND window = CreateWindowExW(0, u"QbRecordedInput", u"", WS_POPUP | WS_VISIBLE, rect.left, rect.top,
                                      rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, nullptr,
                                      nullptr);
        windowNames[window] = name;
        return window;
    }
};

// When the core retrieves what arrived: after each event, as the GTK host's wait returns
// once it has delivered one, or once the whole action has arrived, as the headless
// host's helpers queue it.
enum class Retrieval { eachEvent, afterAll };

// The messages the windows get from a fixture's events, replayed through the GTK host's
// translation with the headless clock moved as the server's clock moved (double clicks
// depend on it).
std::vector<std::string> replay(const std::string& action, Retrieval retrieval)
{
    Recording recording = readRecording(action);
    EXPECT_EQ(recording.windows["A"].left, rectA.left) << "the windows stand where the recorder put them";
    EXPECT_EQ(recording.windows["B"].left, rectB.left);
    TwoWindows windows;
    InputTranslator translator(recording.keyboard);
    std::map<std::string, WheelAccumulator> wheels;
    std::uint32_t last = recording.events.empty() ? 0 : recording.events.front().input.time;
    for (const RecordedEvent& event : recording.events) {
        windows.host.advanceClock(event.input.time - last);
        last = event.input.time;
        if (auto input = translator.translate(event.input, wheels[event.window]))
            deliverToCore(windows.handle(event.window), *input);
        if (retrieval == Retrieval::eachEvent)
            windows.host.runUntilIdle();
    }
    windows.host.runUntilIdle();
    return windows.log;
}

using Action = std::function<void(HeadlessHost&, HWND a, HWND b)>;

std::vector<std::string> runHelpers(const Action& action)
{
    TwoWindows windows;
    action(windows.host, windows.a, windows.b);
    windows.host.runUntilIdle();
    return windows.log;
}

struct RecordedCase {
    const char* action; // the fixture's name
    std::vector<std::string> messages;
    Action helpers; // the same user action through the headless host's helpers
};

void PrintTo(const RecordedCase& c, std::ostream* out) { *out << c.action; }

class RecordedInput : public ::testing::TestWithParam<RecordedCase> {};

TEST_P(RecordedInput, TheGtkHostsTranslationGivesTheCoreTheseMessages)
{
    EXPECT_EQ(replay(GetParam().action, Retrieval::eachEvent), GetParam().messages);
}

TEST_P(RecordedInput, TheHeadlessHelpersGiveTheSameMessagesAsTheRecording)
{
    EXPECT_EQ(runHelpers(GetParam().helpers), replay(GetParam().action, Retrieval::afterAll));
}

// Points of the recordings: the pointer starts at (200, 200) inside A, which has the focus.
constexpr POINT inA{150, 160};
constexpr POINT pastA{450, 160};
constexpr POINT belowPastA{450, 350};
constexpr POINT inB{600, 160};

// Key lines give wParam and lParam (repeat count 1; bit 29 Alt down after the event,
// bit 30 the key down before it, bit 31 a release). Alt's release is WM_SYSKEYUP with
// Alt no longer down, and only Alt alone asks for the menu; Shift+F10 does not. AltGr
// has no code of its own, and the letter it modifies comes as a plain key. A pointer
// entry makes one move, a drag out of a window one WM_MOUSELEAVE and no messages
// outside it, and a press released over another window gives that window the release
// (nobody took the capture) with no leave or move from GDK's crossings as the grab ends.
const std::vector<RecordedCase> cases = {
    {"alt-alone",
     {"A:WM_SYSKEYDOWN 0x12 0x20000001",
      "A:WM_SYSKEYUP 0x12 0xc0000001",
      "A:SC_KEYMENU 0x0"},
     [](HeadlessHost& h, HWND, HWND) { h.pressKey(VK_MENU); }},
    {"alt-letter",
     {"A:WM_SYSKEYDOWN 0x12 0x20000001",
      "A:WM_SYSKEYDOWN 0x46 0x20000001",
      "A:WM_SYSCHAR 0x66",
      "A:SC_KEYMENU 0x66",
      "A:WM_SYSKEYUP 0x46 0xe0000001",
      "A:WM_SYSKEYUP 0x12 0xc0000001"},
     [](HeadlessHost& h, HWND, HWND) { h.pressKey('F', modifierAlt); }},
    {"altgr",
     {"A:WM_KEYDOWN 0x45 0x1",
      "A:WM_CHAR 0x65",
      "A:WM_KEYUP 0x45 0xc0000001"},
     [](HeadlessHost& h, HWND, HWND) { h.typeText(u"e"); }},
    {"shift-f10",
     {"A:WM_KEYDOWN 0x10 0x1",
      "A:WM_SYSKEYDOWN 0x79 0x1",
      "A:WM_SYSKEYUP 0x79 0xc0000001",
      "A:WM_KEYUP 0x10 0xc0000001"},
     [](HeadlessHost& h, HWND, HWND) { h.pressKey(VK_F10, modifierShift); }},
    {"ctrl-o",
     {"A:WM_KEYDOWN 0x11 0x1",
      "A:WM_KEYDOWN 0x4f 0x1",
      "A:WM_CHAR 0xf",
      "A:WM_KEYUP 0x4f 0xc0000001",
      "A:WM_KEYUP 0x11 0xc0000001"},
     [](HeadlessHost& h, HWND, HWND) { h.pressKey('O', modifierControl); }},
    {"type-capital",
     {"A:WM_KEYDOWN 0x10 0x1",
      "A:WM_KEYDOWN 0x41 0x1",
      "A:WM_CHAR 0x41",
      "A:WM_KEYUP 0x41 0xc0000001",
      "A:WM_KEYUP 0x10 0xc0000001"},
     [](HeadlessHost& h, HWND, HWND) { h.typeText(u"A"); }},
    {"key-repeat",
     {"A:WM_KEYDOWN 0x41 0x1",
      "A:WM_CHAR 0x61",
      "A:WM_KEYDOWN 0x41 0x40000001",
      "A:WM_CHAR 0x61",
      "A:WM_KEYDOWN 0x41 0x40000001",
      "A:WM_CHAR 0x61",
      "A:WM_KEYDOWN 0x41 0x40000001",
      "A:WM_CHAR 0x61",
      "A:WM_KEYDOWN 0x41 0x40000001",
      "A:WM_CHAR 0x61",
      "A:WM_KEYUP 0x41 0xc0000001"},
     [](HeadlessHost& h, HWND, HWND) {
         for (int i = 0; i < 5; ++i)
             h.keyDown('A', 0, u'a');
         h.keyUp('A');
     }},
    {"click",
     {"A:WM_MOUSEMOVE 0x0 50,60",
      "A:WM_LBUTTONDOWN 0x1 50,60",
      "A:WM_LBUTTONUP 0x0 50,60"},
     [](HeadlessHost& h, HWND, HWND) { h.click(inA); }},
    {"double-click",
     {"A:WM_MOUSEMOVE 0x0 50,60",
      "A:WM_LBUTTONDOWN 0x1 50,60",
      "A:WM_LBUTTONUP 0x0 50,60",
      "A:WM_LBUTTONDBLCLK 0x1 50,60",
      "A:WM_LBUTTONUP 0x0 50,60"},
     [](HeadlessHost& h, HWND, HWND) { h.doubleClick(inA); }},
    {"wheel",
     {"A:WM_MOUSEMOVE 0x0 50,60",
      "A:WM_MOUSEWHEEL -120 0x0 150,160",
      "A:WM_MOUSEWHEEL -120 0x0 150,160",
      "A:WM_MOUSEWHEEL 120 0x0 150,160"},
     [](HeadlessHost& h, HWND, HWND) {
         h.moveMouse(inA);
         h.wheel(inA, -WHEEL_DELTA);
         h.wheel(inA, -WHEEL_DELTA);
         h.wheel(inA, WHEEL_DELTA);
     }},
    {"drag-leaving",
     {"A:WM_MOUSEMOVE 0x0 50,60",
      "A:WM_LBUTTONDOWN 0x1 50,60",
      "A:WM_MOUSEMOVE 0x1 200,60",
      "A:WM_MOUSELEAVE"},
     [](HeadlessHost& h, HWND, HWND) {
         h.moveMouse(inA);
         h.pressButton(inA);
         h.moveMouse(POINT{300, 160});
         h.moveMouse(pastA);
         h.moveMouse(belowPastA);
         h.releaseButton(belowPastA);
     }},
    {"press-release-elsewhere",
     {"A:WM_MOUSEMOVE 0x0 50,60",
      "A:WM_LBUTTONDOWN 0x1 50,60",
      "A:WM_MOUSELEAVE",
      "B:WM_MOUSEMOVE 0x1 100,60",
      "B:WM_LBUTTONUP 0x0 100,60"},
     [](HeadlessHost& h, HWND, HWND) {
         h.moveMouse(inA);
         h.pressButton(inA);
         h.moveMouse(inB);
         h.releaseButton(inB);
     }},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, RecordedInput, ::testing::ValuesIn(cases), [](const auto& info) {
    std::string name = info.param.action;
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
});

} // namespace
