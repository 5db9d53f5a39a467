#pragma once

// A window of the program with the life of a toolkit form: one default instance per window class,
// loaded at its first use (running Form_Load in the middle of the caller), shown and hidden by code,
// unloaded by its close box or Unload() and loaded afresh at the next use. Form_Activate runs when the
// window becomes the program's active window, but not when focus comes back to it from the program's own
// message boxes, menus or dialogs. Geometry is in twips (15 twips per pixel at 96 dpi).
//
// A window may keep its object for the whole run (keepObjectWhenUnloaded): unloading it then only ends its
// load (its Form_Unload resets it), and the next use loads the same object again, so code that holds it
// never meets a deleted window.

#include <QWidget>
#include <functional>

namespace wl {

namespace unloadmode {
inline constexpr int FormControlMenu = 0; // close box, window menu
inline constexpr int FormCode = 1;        // Unload statement
inline constexpr int AppWindows = 2;      // the desktop session ends
inline constexpr int AppTaskManager = 3;
} // namespace unloadmode

namespace pointer {
inline constexpr int Default = 0;
inline constexpr int Hourglass = 11;
} // namespace pointer

inline constexpr int TwipsPerPixel = 15;

class Form : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form)

public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // Modeless show: the window becomes visible and the program's active window.
    void Show();
    void Hide();
    // Asks Form_QueryUnload and Form_Unload; false when one of them cancelled.
    bool Unload(int mode = unloadmode::FormCode);
    bool Visible() const { return isVisible(); }

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int twips);
    void setTop(int twips);
    void setWidth(int twips);
    void setHeight(int twips);

    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer);

    // The window that was last made the program's active window (null when none or it was hidden).
    static Form* activeForm();
    // Runs the activation rule for this window; called by Show() and by the toolkit's activation event.
    void becameActive();

    // Used by DefaultInstance.
    void load();
    void setUnloadHook(std::function<void()> hook) { m_unloadHook = std::move(hook); }
    bool keepsObject() const { return m_keepObject; }

protected:
    // Called once by the constructor of a window whose object outlives its unloads.
    void keepObjectWhenUnloaded() { m_keepObject = true; }
    // Called once by the constructor of a fixed dialog: a border that cannot be resized, without minimise and
    // maximise. Its size is settled as it shows: the size it has, widened and heightened to what its controls
    // need.
    void setFixedBorder();

    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_QueryUnload(bool& /*cancel*/, int /*unloadMode*/) {}
    virtual void Form_Unload(bool& /*cancel*/) {}

    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    // A window shows at least as wide as the window manager needs to show its whole title, and no larger
    // than its screen's available area.
    void showEvent(QShowEvent* event) override;

private:
    std::function<void()> m_unloadHook;
    int m_mousePointer = pointer::Default;
    bool m_unloaded = false;
    bool m_keepObject = false;
    bool m_fixedBorder = false;
};

// Drops every loaded default instance (end of the program, end of a test).
void destroyAllDefaultInstances();
void registerDefaultInstance(void (*destroy)());

// The default instance of a window class T (derived from Form).
template <class T>
class DefaultInstance {
public:
    static T& get()
    {
        if (!s_instance) {
            static const bool registered = (registerDefaultInstance(&DefaultInstance::destroy), true);
            (void)registered;
            s_instance = s_kept ? s_kept : new T();
            s_kept = nullptr;
            s_instance->setUnloadHook([] {
                if (s_instance && s_instance->keepsObject())
                    s_kept = s_instance;
                s_instance = nullptr;
            });
            s_instance->load();
        }
        return *s_instance;
    }
    static bool isLoaded() { return s_instance != nullptr; }
    static T* ifLoaded() { return s_instance; }
    // Drops the instance without asking it (end of the program, end of a test).
    static void destroy()
    {
        T* object = s_instance ? s_instance : s_kept;
        s_instance = nullptr;
        s_kept = nullptr;
        delete object;
    }

private:
    static inline T* s_instance = nullptr;
    static inline T* s_kept = nullptr; // an unloaded window that keeps its object
};

} // namespace wl
