#include "control/stop_requests.h"

#include <windows.h>

namespace illumtrace {

namespace {

std::atomic<bool> stopRequested{false};
HANDLE stopEvent = nullptr;  // manual reset: set from the first stop request on

// Windows ends the process as soon as a close, log-off or shut-down notice has
// been answered, and allows some five seconds for the answer. The notice is held
// for up to this long, while the server stops its run and ends by itself.
constexpr DWORD kHoldNoticeMilliseconds = 4000;

constexpr const wchar_t* kWindowName = L"illumtrace-server";

void RecordStop() {
  stopRequested.store(true);
  if (stopEvent != nullptr)
    SetEvent(stopEvent);
}

// Runs on a thread of its own that the system starts for each event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  RecordStop();
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
    Sleep(kHoldNoticeMilliseconds);
  return TRUE;
}

// What a program without a console is sent: WM_CLOSE when it is asked to close
// (taskkill without /F), WM_QUERYENDSESSION and WM_ENDSESSION when the user logs
// off or the machine shuts down.
LRESULT CALLBACK OnWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      RecordStop();
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      if (wParam) {  // the session does end
        RecordStop();
        Sleep(kHoldNoticeMilliseconds);
      }
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// The hidden window and its message loop, for the life of the process. `made` is
// set once the window exists, or could not be made (no desktop).
DWORD WINAPI ServeWindow(void* made) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = OnWindowMessage;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kWindowName;
  const bool registered = RegisterClassW(&windowClass) != 0;
  const HWND window = registered
                          ? CreateWindowExW(0, kWindowName, kWindowName, WS_OVERLAPPED, 0, 0, 0, 0,
                                            nullptr, nullptr, windowClass.hInstance, nullptr)
                          : nullptr;
  SetEvent(static_cast<HANDLE>(made));
  if (window == nullptr)
    return 0;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}

}  // namespace

void CatchStopRequests() {
  if (stopEvent != nullptr)
    return;
  stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  HANDLE made = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (made == nullptr)
    return;
  HANDLE thread = CreateThread(nullptr, 0, ServeWindow, made, 0, nullptr);
  if (thread != nullptr) {
    // The window exists before the server announces itself, so that a close is
    // never sent to a server that cannot hear it yet.
    WaitForSingleObject(made, INFINITE);
    CloseHandle(thread);
  }
  CloseHandle(made);
}

void RequestStop() {
  RecordStop();
}

const std::atomic<bool>& StopRequested() {
  return stopRequested;
}

StopWake StopWakeHandle() {
  return stopEvent != nullptr ? reinterpret_cast<StopWake>(stopEvent) : kNoStopWake;
}

}  // namespace illumtrace
