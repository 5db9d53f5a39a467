#pragma once

// The program started on the small test network, with helpers to read and drive the servers pane.

#include "console/Dialog1.h"
#include "console/Form1.h"
#include "support/ProgramFixture.h"

#include <QApplication>
#include <QStringList>

namespace wl::testing {

class ServersFixture : public ProgramFixture {
protected:
    void TearDown() override
    {
        // "Add Server" windows are no default instances: the ones a test left open go here.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<Dialog1*>(w))
                delete w;
        }
        ProgramFixture::TearDown();
    }

    // The pane as "NAME icon", with " ghosted" for an item in maintenance.
    static QStringList pane(const Form1& f)
    {
        QStringList items;
        for (int i = 1; i <= f.ListView2->count(); ++i) {
            QString item = f.ListView2->text(i) + u' ' + QString::number(f.ListView2->smallIcon(i));
            if (f.ListView2->ghosted(i))
                item += QStringLiteral(" ghosted");
            items << item;
        }
        return items;
    }

    static void select(Form1& f, const QString& name)
    {
        const int item = f.ListView2->findItem(name);
        ASSERT_NE(item, 0) << name.toStdString() << " is not in the pane";
        f.ListView2->selectItem(item);
    }

    // The "Add Server" windows on screen.
    static QList<Dialog1*> openAddServerWindows()
    {
        QList<Dialog1*> open;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<Dialog1*>(w); d && d->isVisible())
                open << d;
        }
        return open;
    }

    // The boxes shown so far as "prompt|style|title".
    QStringList boxes()
    {
        QStringList shown;
        for (const auto& box : tp().msg().boxes())
            shown << box.prompt + u'|' + QString::number(box.style) + u'|' + box.title;
        return shown;
    }
};

} // namespace wl::testing
