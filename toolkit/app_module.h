// The process-wide module state: the instance every resource load, class registration
// and window creation uses, the general lock (guarding the loop registry) and the
// window-creation lock, and the registry of message loops by thread.
// What must hold: the registry does not own its loops; a missing registry (init not
// called, or out of memory) is never used: the calls then answer false or null.
#pragma once

#include "windows.h"

#include <utility>
#include <vector>

class MessageLoop;

class AppModule {
public:
    AppModule() = default;
    AppModule(const AppModule&) = delete;
    AppModule& operator=(const AppModule&) = delete;
    ~AppModule();

    // Stores the instance, creates the locks and the empty registry; E_OUTOFMEMORY
    // when the registry cannot be had.
    HRESULT init(HINSTANCE instance);
    // Frees the registry (the loops it still names are not touched) and the locks.
    void term();

    // Appends (current thread, loop); false without a registry or memory.
    bool registerLoop(MessageLoop* loop);
    // Removes the first pair of the current thread; true when there was one.
    bool unregisterLoop();
    // The loop of the first pair with that thread, or null.
    MessageLoop* loopForThread(DWORD threadId);

    HINSTANCE instance() const { return moduleInstance; }
    // Window creation and class registration run under this lock.
    CRITICAL_SECTION& windowCreationLock() { return creationLock; }
    bool initialised() const { return locksMade; }

private:
    using Registry = std::vector<std::pair<DWORD, MessageLoop*>>;

    HINSTANCE moduleInstance = nullptr;
    CRITICAL_SECTION generalLock{};
    CRITICAL_SECTION creationLock{};
    bool locksMade = false;
    Registry* loops = nullptr;
};

// The one module of the process.
extern AppModule appModule;

// Holds a critical section for a scope.
class CriticalSectionLock {
public:
    explicit CriticalSectionLock(CRITICAL_SECTION& section) : held(section) { EnterCriticalSection(&held); }
    ~CriticalSectionLock() { LeaveCriticalSection(&held); }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

private:
    CRITICAL_SECTION& held;
};
