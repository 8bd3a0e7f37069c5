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

class TAnnouncer {
public:
    // Announcements belong to `window`; nothing is made before the first.
    explicit TAnnouncer(HWND window) : FWindow(window) {}
    ~TAnnouncer();
    TAnnouncer(const TAnnouncer&) = delete;
    TAnnouncer& operator=(const TAnnouncer&) = delete;

    void Announce(const std::wstring& text);

private:
    using HostProvider = HRESULT(WINAPI*)(HWND, IUnknown**);
    using RaiseNotification = HRESULT(WINAPI*)(IUnknown*, int, int, BSTR, BSTR);

    void MakeRegions();
    bool RaiseNotificationEvent(const std::wstring& text);

    HWND FWindow;
    // Live regions that sight never meets (no size), used in turn: an announcement keeps
    // its region, and its words, while the next three are made.
    std::array<HWND, 4> FRegions{};
    std::size_t FNext = 0;
    bool FComStarted = false;
    HMODULE FAutomation = nullptr;
    HostProvider FHostProvider = nullptr;
    RaiseNotification FRaiseNotification = nullptr;
};
