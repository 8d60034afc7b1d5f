#pragma once

// A zone dock beside a Dravo simulation shown in view 1, with helpers to put
// zones on small grid files, open the dock on them and type into its fields.

#include "CDravoEditingFixture.h"
#include "DravoDockHelpers.h"

#include "modules/dravo/docks/CZoneDataDock.h"

#include <QLineEdit>

#include <memory>

class CZoneDockFixture : public CDravoEditingFixture
{
protected:
    void SetUp() override
    {
        CDravoEditingFixture::SetUp();
        m_pDock = std::make_unique<CZoneDataDock>();
        // As the main window wires every dock.
        QObject::connect(SelectableManager(), &CSelectableManager::SignalSelectableDeleted, m_pDock.get(),
                         &CDockWidget::SlotSelectableDeleted);
    }
    void TearDown() override
    {
        m_pDock.reset();
        CDravoEditingFixture::TearDown();
    }
    // The dock's widgets by name.
    template <class T> T* w(const char* name) const
    {
        T* widget = m_pDock->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    // A zone with its selectables in view 1.
    CZone* zone(const QString& name, const QString& file = QStringLiteral("grid.x"))
    {
        CZone* z = addGridZone(IVector3D(3, 4, 5), file);
        z->setName(name, 0);
        z->createSelectable(-1);
        return z;
    }
    // Opens the dock on zones as a double-clicked list.
    void open(const QVector<CZone*>& zones)
    {
        QVector<ISelectable*> list;
        for (CZone* z : zones)
            list << z->getMainSelectable(1);
        m_pDock->SlotSelectableDoubleClicked(list);
    }
    // Types into a line edit and finishes the edit.
    void type(const char* name, const QString& text)
    {
        auto* edit = w<QLineEdit>(name);
        edit->setText(text);
        emit edit->editingFinished();
    }
    qint64 undo() const { return m_pSimulation->getUndoCount(); }

    std::unique_ptr<CZoneDataDock> m_pDock;
};
