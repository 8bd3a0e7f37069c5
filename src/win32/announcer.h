#pragma once
// Tells a Windows screen reader what the window announces, without changing what is
// seen: each announcement holds its own words, so that one read late still says them.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <array>
#include <cstddef>
#include <string>

class Announcer {
public:
    // Announcements belong to `window`; nothing is made before the first.
    explicit Announcer(HWND window) : window_(window) {}
    ~Announcer();
    Announcer(const Announcer&) = delete;
    Announcer& operator=(const Announcer&) = delete;

    void Announce(const std::wstring& text);

private:
    using HostProvider = HRESULT(WINAPI*)(HWND, IUnknown**);
    using RaiseNotification = HRESULT(WINAPI*)(IUnknown*, int, int, BSTR, BSTR);

    void MakeRegions();
    bool RaiseNotificationEvent(const std::wstring& text);

    HWND window_;
    // Live regions that sight never meets (no size), used in turn: an announcement keeps
    // its region, and its words, while the next three are made.
    std::array<HWND, 4> regions_{};
    std::size_t next_ = 0;
    bool comStarted_ = false;
    HMODULE automation_ = nullptr;
    HostProvider hostProvider_ = nullptr;
    RaiseNotification raiseNotification_ = nullptr;
};
