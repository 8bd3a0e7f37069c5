#include "win32/announcer.h"

#include <objbase.h>
#include <oleacc.h>
#include <oleauto.h>

namespace {

// UI Automation's live setting of an element, and its value that waits for the reader to
// finish what it is saying.
const GUID kLiveSettingProperty = {0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG kPolite = 1;
// A notification of a kind of its own, each one spoken (none dropped for a newer one).
constexpr int kNotificationKindOther = 4;
constexpr int kNotificationProcessingAll = 2;

}  // namespace

Announcer::~Announcer()
{
    if (automation_) FreeLibrary(automation_);
    if (comStarted_) CoUninitialize();
}

void Announcer::MakeRegions()
{
    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE));
    for (HWND& region : regions_)
        region = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0,
                                 window_, nullptr, instance, nullptr);
    // A live region for the readers that follow the system's accessibility events: its
    // name is its text. The setting stays with the window.
    comStarted_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    IAccPropServices* properties = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IAccPropServices, reinterpret_cast<void**>(&properties)))) {
        VARIANT polite;
        VariantInit(&polite);
        polite.vt = VT_I4;
        polite.lVal = kPolite;
        for (HWND region : regions_)
            properties->SetHwndProp(region, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                    kLiveSettingProperty, polite);
        properties->Release();
    }
    // UI Automation's notifications (Windows 10 1709 and later), from the system folder
    // alone.
    automation_ = LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (automation_) {
        hostProvider_ = reinterpret_cast<HostProvider>(
            reinterpret_cast<void*>(GetProcAddress(automation_, "UiaHostProviderFromHwnd")));
        raiseNotification_ = reinterpret_cast<RaiseNotification>(
            reinterpret_cast<void*>(GetProcAddress(automation_, "UiaRaiseNotificationEvent")));
    }
}

bool Announcer::RaiseNotificationEvent(const std::wstring& text)
{
    if (!hostProvider_ || !raiseNotification_) return false;
    // Raised by the window itself: readers take notifications from the foreground window.
    IUnknown* provider = nullptr;
    if (FAILED(hostProvider_(window_, &provider)) || !provider) return false;
    BSTR words = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    BSTR activity = SysAllocString(L"Kelpra.Status");
    const HRESULT raised = raiseNotification_(provider, kNotificationKindOther, kNotificationProcessingAll,
                                              words, activity);
    SysFreeString(activity);
    SysFreeString(words);
    provider->Release();
    return SUCCEEDED(raised);
}

void Announcer::Announce(const std::wstring& text)
{
    if (!regions_[0]) MakeRegions();
    HWND region = regions_[next_];
    next_ = (next_ + 1) % regions_.size();
    SetWindowTextW(region, text.c_str());
    // The notification carries its words itself; where the system has none, the region
    // says it changed.
    if (!RaiseNotificationEvent(text))
        NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, region, OBJID_CLIENT, CHILDID_SELF);
}
