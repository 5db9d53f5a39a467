#pragma once

// The instant report window: its own timed cycle checks every watched service of every monitored server
// through the immediate traversal and lists one row per service as the report filters allow. The user
// sorts, acknowledges and exports the rows, jumps from a row to its service in the main window, sets the
// interval, stops and starts the cycle and opens the filter and automatic-export windows.

#include "common/Form.h"
#include "platform/ui/WindowTimer.h"
#include "report/ReportList.h"

#include <QAction>
#include <QTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollBar>

namespace wl {

class Form9 final : public Form {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form9)

public:
    Form9();
    ~Form9() override;
    static Form9& get() { return DefaultInstance<Form9>::get(); }

    // Cell colours of a row.
    static QColor green() { return QColor(0, 255, 0); }
    static QColor red() { return QColor(255, 0, 0); }
    static QColor cyan() { return QColor(0, 255, 255); }

    // The status label's two forms, from the report state.
    static QString runningStatus();
    static QString stoppedStatus();
    // The three filter words from the three report filters.
    static void setFilterWords();

    // ---- Controls -------------------------------------------------------------------------------------
    QLabel* Label2;                // "Set Interval for reporting Services:"
    QLabel* Label1;                // the interval in minutes
    QScrollBar* VScroll1;          // minus the interval, -60 to -1
    QLabel* Label3;                // "Minutes"
    QLabel* Label4;                // status: next pass and filters
    QLabel* Label5;                // "Sortorder:"
    QRadioButton* Option1;         // "Ascending"
    QRadioButton* Option2;         // "Descending"
    ReportList* ListView1 = nullptr; // the report rows
    WindowTimer* Timer1;           // the cycle tick, 1000 ms
    QMenuBar* menuBar;
    QMenu* mnufile;
    QAction* mnuexport;
    QAction* mnuclose;
    QMenu* mnureport;
    QAction* mnustopreport;
    QAction* mnustartreport;
    QAction* mnufilter;
    QAction* mnuautomate;
    QAction* mnuclear;
    QMenu* mnucontext; // popped up by a right click on the list
    QAction* mnugotoservice;
    QAction* mnuaknowledge;
    QAction* mnushowproperties;

    // Timer1 was enabled before a sort or an export paused it.
    bool timerwasenabled = false;

    // ---- Cycle ----------------------------------------------------------------------------------------
    void Timer1_Timer();
    // One cycle: the next time, one report pass unless stopped, the automatic export.
    void checkservices(QString interval);

    // ---- Handlers -------------------------------------------------------------------------------------
    void ListView1_ColumnClick(int position); // 1-based position of the clicked header
    void ListView1_DblClick();
    void ListView1_MouseDown(int button, int shift, int x, int y);
    void Option1_Click();
    void Option2_Click();
    void VScroll1_Change();
    void mnuexport_Click();
    void mnuclose_Click();
    void mnustopreport_Click();
    void mnustartreport_Click();
    void mnufilter_Click();
    void mnuautomate_Click();
    void mnuclear_Click();
    void mnugotoservice_Click();
    void mnuaknowledge_Click();
    void mnushowproperties_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void Form_Unload(bool& cancel) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildWindow();
    void Form_Resize();
    // One report pass: the immediate traversal with reportactive set, its rows put in the list.
    void reportPass();
    // False after the no-services message when Computers is missing or its first line is empty.
    bool servicesConfigured();
    void showError(int number, const QString& description);
    void autoExport();
    // The closing prompt of Exit and the close box; true when the window may go.
    bool mayClose();
    // The row that is selected; 0 when none is.
    int selectedRow() const;
    bool unloaded() const { return DefaultInstance<Form9>::ifLoaded() != this; }
    // The stored geometry, its size meant as the size with the window manager's frame.
    void applyStoredGeometry();
    // Without a stored geometry: as wide as every column of the list needs (showing keeps it on the screen).
    void holdColumns();
    // Once the frame is known, gives the window the stored outer size it could not get before.
    void fitToFrame();

    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_sortKey = 1;
    QWidget* m_client = nullptr;
    // A cycle or the load (with their message boxes) has not returned yet: no cycle starts meanwhile.
    bool m_busy = false;
    // The load's pass met a running traversal: the first tick after it runs the pass.
    bool m_loadPassPending = false;
    // The outer size in pixels the stored geometry asks for, while the frame around the window is unknown.
    QSize m_outerWanted;
    // The manager may report the frame after the window's last move, resize and activation, or apply its own
    // size after the fit: the fit is tried again every 50 ms until the outer size is the wanted one.
    QTimer m_frameWait;
    int m_frameWaits = 0;
};

} // namespace wl
