#pragma once

#include <utility>

namespace mj {

// An application-wide object that the program makes after its application object and
// installs (through an Installation), instead of a function-local static that would outlive
// the application. Tests install their own the same way. Not owned: the object uninstalls
// itself when destroyed, so instance() never returns a dead one; with none installed it is
// nullptr and callers skip their work. GUI thread only.
//
//     class Thing : public QObject, public mj::Installed<Thing> { ... };
//     // main(), after the application object:
//     Thing thing;
//     const mj::Installation installedThing(&thing);
//
// An object with a worker thread calls uninstallSelf() first in its destructor, before it
// stops the thread, so nobody reaches it half torn down.
template <typename T> class Installed {
public:
    static T* instance() { return s_object; }
    // nullptr uninstalls. Returns the object installed before.
    static T* install(T* object)
    {
        s_base = object;
        return std::exchange(s_object, object);
    }

protected:
    Installed() = default;
    ~Installed() { uninstallSelf(); }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    void uninstallSelf()
    {
        // Compared as the base: the derived object is already destroyed here.
        if (s_base == this) {
            s_base = nullptr;
            s_object = nullptr;
        }
    }

private:
    static inline T* s_object = nullptr;
    static inline const Installed* s_base = nullptr;
};

// Installs an object for a scope and puts the previous one back; scopes nest, and the
// previous object must outlive the scope.
template <typename T> class Installation {
public:
    explicit Installation(T* object)
        : m_previous(T::install(object))
    {
    }
    ~Installation() { T::install(m_previous); }
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

private:
    T* m_previous;
};

}
