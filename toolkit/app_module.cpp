// The module state and its loop registry; see app_module.h.
#include "toolkit/app_module.h"

#include <new>

AppModule appModule;

AppModule::~AppModule() { term(); }

HRESULT AppModule::init(HINSTANCE instance)
{
    // A repeated init first frees the earlier registry and locks, so neither is leaked or set up
    // twice.
    term();
    moduleInstance = instance;
    InitializeCriticalSection(&generalLock);
    InitializeCriticalSection(&creationLock);
    // Set before the registry is allocated, so that term still deletes both locks after init has
    // answered E_OUTOFMEMORY.
    locksMade = true;
    loops = new (std::nothrow) Registry();
    return loops == nullptr ? E_OUTOFMEMORY : S_OK;
}

void AppModule::term()
{
    // Makes term repeatable: the destructor may run after an explicit term and then finds nothing
    // to free.
    if (!locksMade)
        return;
    delete loops;
    loops = nullptr;
    DeleteCriticalSection(&creationLock);
    DeleteCriticalSection(&generalLock);
    locksMade = false;
}

bool AppModule::registerLoop(MessageLoop* loop)
{
    if (loops == nullptr)
        return false;
    CriticalSectionLock lock(generalLock);
    try {
        loops->emplace_back(GetCurrentThreadId(), loop);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool AppModule::unregisterLoop()
{
    if (loops == nullptr)
        return false;
    CriticalSectionLock lock(generalLock);
    DWORD thread = GetCurrentThreadId();
    for (auto entry = loops->begin(); entry != loops->end(); ++entry) {
        if (entry->first == thread) {
            // The erase invalidates the iterator, so the search ends here. If a thread registered
            // A and then B, A goes and loopForThread then answers B.
            loops->erase(entry);
            return true;
        }
    }
    return false;
}

MessageLoop* AppModule::loopForThread(DWORD threadId)
{
    if (loops == nullptr)
        return nullptr;
    CriticalSectionLock lock(generalLock);
    for (const auto& [thread, loop] : *loops) {
        if (thread == threadId)
            return loop;
    }
    return nullptr;
}
