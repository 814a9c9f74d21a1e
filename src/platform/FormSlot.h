#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace zovek {

// One window that exists at most once. Loading creates it on first use; unloading destroys its
// controls, and the next load builds them afresh. What must outlive a window lives in the shared
// program state, which the factory hands to each new instance.
template <class F>
class FormSlot
{
public:
    explicit FormSlot(std::function<F *()> make = {}) : m_make(std::move(make)) {}

    void setFactory(std::function<F *()> make) { m_make = std::move(make); }

    F *form() const { return m_form.data(); }
    bool isLoaded() const { return !m_form.isNull(); }

    F *load()
    {
        if (!m_form) {
            m_form = m_make();
            // The close box unloads the window, as every window of the program does.
            m_form->setAttribute(Qt::WA_DeleteOnClose);
        }
        return m_form.data();
    }

    void unload()
    {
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
    std::function<F *()> m_make;
    QPointer<F> m_form;
};

} // namespace zovek
