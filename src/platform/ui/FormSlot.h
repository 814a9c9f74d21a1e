#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace zovek {

// One window that exists at most once. Loading creates it on first use; unloading destroys its
// controls, and the next load builds them afresh. What must outlive a window lives in the shared
// program state, which the factory hands to each new instance.
//
// The slot owns its window: the window goes when it is unloaded, when its close box deletes it,
// or at the latest when the slot goes. The pointer is guarded, so a window that deleted itself
// on close is never deleted twice.
template <class F>
class FormSlot
{
public:
    explicit FormSlot(std::function<F *()> make = {}) : m_make(std::move(make)) {}
    ~FormSlot() { unload(); }

    FormSlot(const FormSlot &) = delete;
    FormSlot &operator=(const FormSlot &) = delete;

    void setFactory(std::function<F *()> make) { m_make = std::move(make); }

    F *form() const { return m_form.data(); }
    bool isLoaded() const { return !m_form.isNull(); }

    F *load()
    {
        if (!m_form)
            take(m_make());
        return m_form.data();
    }

    // Takes a window the caller built in place of the one held, for windows whose content is
    // chosen as they open. The window already held stays as it is.
    F *load(F *made)
    {
        if (made == m_form.data())
            return made;
        unload();
        take(made);
        return made;
    }

    void unload()
    {
        static_assert(sizeof(F) > 0, "a slot frees its window, so the window's type must be complete here");
        if (m_form) {
            F *f = m_form.data();
            m_form.clear();
            f->hide();
            delete f;
        }
    }

    F *reopen()
    {
        unload();
        return load();
    }

private:
    void take(F *made)
    {
        m_form = made;
        // The close box unloads the window, as every window of the program does.
        made->setAttribute(Qt::WA_DeleteOnClose);
    }

    std::function<F *()> m_make;
    QPointer<F> m_form;
};

} // namespace zovek
