// Reads kelpra.exe's window from outside for the end-to-end tests under Wine: one request
// a line on standard input, one answer a line on standard output (UTF-8; backslash, CR,
// LF and tab written as \\, \r, \n and \t). It never clicks or types: the tests drive
// the window with real X events (it only sets texts, and gives the maximize and restore
// commands, which this xdotool cannot ask the window manager for).
//
//   find               waits up to 10 s for the window to be shown: "ok" or "none"
//   gone               waits up to 10 s for the window to be gone: "ok" or "still"
//   text NAME          a control's text; NAME: the control's name in the window's
//                      description (EditFileName1, Memo1, StatusBar1, Label1 ...)
//   set NAME TEXT      sets a control's text (escaped as the answers are)
//   dialogname TEXT    sets the text of the shown open dialog's file-name box, as a
//                      selection in its list fills it (typing 70,000 characters is too
//                      slow): "ok", "no dialog" or "no name box"
//   slider             the slider's position
//   rect NAME          a control's "left top width height" in the window's client area
//   point NAME         the screen point "x y" at a control's middle (to click it)
//   scroll NAME        an edit control's first visible line and its count of lines,
//                      "FIRST COUNT"
//   scrolltop NAME     scrolls a control's view to its top, as the user drags its bar: "ok"
//   bounds             the window's outer "left top width height"
//   client             the client area's "width height"
//   focus              the NAME of the control with the keyboard focus, "none", or
//                      "inactive" while the window is not the foreground window
//   other              "class|title|static texts" of a shown window of the program's
//                      other than the main window (a box or dialog), or "none"
//   heard              what the program announced to a screen reader since the last
//                      "heard": the accessible name of each object it raised a live
//                      region change for, read now (late, as a reader may), joined by "|"
//   maximize, restore  the window's system commands, as its frame's buttons give them
//   zoomed             "yes" while the window is maximized, else "no"
//   quit

#include "window_probe.h"

#include "core/main_form.h"

#include <commctrl.h>
#include <dlgs.h>
#include <fcntl.h>
#include <io.h>
#include <oleacc.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace kelpra_win32;

namespace {

// The controls by their names, as the window numbers them (the panel has no window).
std::map<std::string, int> Controls()
{
    std::map<std::string, int> controls;
    for (std::size_t i = 0; i < core::kControlCount; ++i)
        if (core::kControls[i].Kind != core::ControlKind::Panel)
            controls[core::kControls[i].Name] = ControlId(i);
    return controls;
}
const std::map<std::string, int> kControls = Controls();

std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 'r' ? '\r' : c == 'n' ? '\n' : c == 't' ? '\t' : c;
    }
    return out;
}

bool WaitFor(bool (*done)())
{
    for (int i = 0; i < 1000; ++i) {
        if (done()) return true;
        Sleep(10);
    }
    return false;
}

std::string Rect(const RECT& r)
{
    std::ostringstream out;
    out << r.left << ' ' << r.top << ' ' << r.right - r.left << ' ' << r.bottom - r.top;
    return out.str();
}

// The first shown top-level window of the program other than its main window; of that
// window class alone where one is named.
HWND OtherWindow(HWND main, const wchar_t* kind = nullptr)
{
    struct Search {
        HWND main;
        const wchar_t* kind;
        DWORD process;
        HWND found = nullptr;
    } search{main, kind, 0};
    GetWindowThreadProcessId(main, &search.process);
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (window == s.main || process != s.process || !IsWindowVisible(window)) return TRUE;
            wchar_t kind[64] = L"";
            if (s.kind && (!GetClassNameW(window, kind, 64) || lstrcmpW(kind, s.kind) != 0)) return TRUE;
            s.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// What a screen reader would hear: the objects that the program says changed as live
// regions, kept as the events come (on a thread of their own with its message loop, as
// events from another process arrive as messages) and read when asked, late, as a screen
// reader may read them.
struct Event {
    HWND window;
    LONG object, child;
};
std::mutex heardLock;
std::vector<Event> heard;

void CALLBACK LiveRegionChanged(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    DWORD process = 0, kelpraProcess = 0;
    GetWindowThreadProcessId(window, &process);
    HWND kelpra = probe::FindKelpra();
    if (!kelpra || (GetWindowThreadProcessId(kelpra, &kelpraProcess), process != kelpraProcess)) return;
    std::lock_guard<std::mutex> lock(heardLock);
    heard.push_back({window, object, child});
}

std::string AccessibleName(const Event& event)
{
    IAccessible* accessible = nullptr;
    VARIANT which;
    VariantInit(&which);
    if (FAILED(AccessibleObjectFromEvent(event.window, event.object, event.child, &accessible, &which)) ||
        !accessible)
        return "(no object)";
    BSTR text = nullptr;
    const std::string name = SUCCEEDED(accessible->get_accName(which, &text)) && text ? probe::Utf8(text)
                                                                                       : "(no name)";
    SysFreeString(text);
    accessible->Release();
    return name;
}

void Listen()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                    LiveRegionChanged, 0, 0, WINEVENT_OUTOFCONTEXT);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
}

std::string Describe(HWND window)
{
    wchar_t kind[256] = L"";
    GetClassNameW(window, kind, 256);
    std::wstring statics;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            wchar_t name[64] = L"";
            GetClassNameW(child, name, 64);
            if (lstrcmpiW(name, L"Static") == 0) {
                auto& texts = *reinterpret_cast<std::wstring*>(data);
                const std::wstring text = probe::Text(child);
                if (!text.empty()) texts += (texts.empty() ? L"" : L"|") + text;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&statics));
    return probe::Utf8(kind) + "|" + probe::Utf8(probe::Text(window)) + "|" + probe::Utf8(statics);
}

std::string Answer(const std::string& request)
{
    std::istringstream in(request);
    std::string verb, name;
    in >> verb >> name;
    if (verb == "find") {
        return WaitFor([] {
                   HWND w = probe::FindKelpra();
                   return w && IsWindowVisible(w);
               }) ? "ok" : "none";
    }
    if (verb == "gone") return WaitFor([] { return probe::FindKelpra() == nullptr; }) ? "ok" : "still";
    if (verb == "heard") {
        std::vector<Event> events;
        {
            std::lock_guard<std::mutex> lock(heardLock);
            events.swap(heard);
        }
        std::string names;
        for (const Event& event : events) names += (names.empty() ? "" : "|") + AccessibleName(event);
        return Escape(names);
    }

    HWND window = probe::FindKelpra();
    if (!window) return "no window";
    if (verb == "bounds") {
        RECT r;
        GetWindowRect(window, &r);
        return Rect(r);
    }
    // The window's system menu commands, as its frame's buttons give them.
    if (verb == "maximize" || verb == "restore") {
        PostMessageW(window, WM_SYSCOMMAND, verb == "maximize" ? SC_MAXIMIZE : SC_RESTORE, 0);
        return "ok";
    }
    if (verb == "zoomed") return IsZoomed(window) ? "yes" : "no";
    if (verb == "client") {
        RECT r;
        GetClientRect(window, &r);
        return std::to_string(r.right) + " " + std::to_string(r.bottom);
    }
    if (verb == "slider")
        return std::to_string(SendMessageW(probe::Control(window, ControlId(core::ControlIndex("TrackBar1"))), TBM_GETPOS, 0, 0));
    if (verb == "focus") {
        if (GetForegroundWindow() != window) return "inactive";
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || !info.hwndFocus)
            return "none";
        for (const auto& [control, id] : kControls)
            if (probe::Control(window, id) == info.hwndFocus) return control;
        return "other";
    }
    if (verb == "other") {
        HWND other = OtherWindow(window);
        return other ? Escape(Describe(other)) : "none";
    }
    if (verb == "dialogname") {
        HWND dialog = OtherWindow(window, L"#32770");
        if (!dialog) return "no dialog";
        // The file-name box: a combo box in the dialog's current template, an edit in
        // older ones.
        HWND box = GetDlgItem(dialog, cmb13);
        if (!box) box = GetDlgItem(dialog, edt1);
        if (!box) return "no name box";
        std::string text = request.substr(verb.size());
        if (!text.empty()) text.erase(0, 1);
        const std::wstring wide = probe::FromUtf8(Unescape(text));
        SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
        return "ok";
    }

    const auto control = kControls.find(name);
    if (control == kControls.end()) return "unknown control " + name;
    HWND child = probe::Control(window, control->second);
    if (verb == "text") return Escape(probe::Utf8(probe::Text(child)));
    if (verb == "rect") {
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&r), 2);
        return Rect(r);
    }
    if (verb == "point") {
        RECT r;
        GetWindowRect(child, &r);
        return std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
    }
    if (verb == "scroll") {
        // Wine gives no other process a control's scroll bar: its lines are asked for.
        return std::to_string(SendMessageW(child, EM_GETFIRSTVISIBLELINE, 0, 0)) + " " +
               std::to_string(SendMessageW(child, EM_GETLINECOUNT, 0, 0));
    }
    if (verb == "scrolltop") {
        SendMessageW(child, EM_LINESCROLL, 0, -SendMessageW(child, EM_GETLINECOUNT, 0, 0));
        return "ok";
    }
    if (verb == "set") {
        std::string text;
        std::getline(in >> std::ws, text);
        const std::wstring wide = probe::FromUtf8(Unescape(text));
        SendMessageW(child, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
        return "ok";
    }
    return "unknown request " + verb;
}

}  // namespace

int main()
{
    _setmode(_fileno(stdout), _O_BINARY);  // "\n" ends an answer, not "\r\n"
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::thread(Listen).detach();
    std::string request;
    while (std::getline(std::cin, request)) {
        if (!request.empty() && request.back() == '\r') request.pop_back();
        if (request == "quit") break;
        std::fputs((Answer(request) + "\n").c_str(), stdout);
        std::fflush(stdout);
    }
    return 0;
}
