// The recent-file menu: "&1 nombre.esc", the folder in the status prompt and the tooltip.
#include "aplicacion/MenuRecientes.h"

#include "aplicacion/FicherosRecientes.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

CMenuRecientes::CMenuRecientes(const CFicherosRecientes& recientes, QWidget* parent)
    : QMenu(QStringLiteral("&Recientes"), parent), recientes_(recientes) {
    setObjectName(QStringLiteral("menuRecientes"));
    setToolTipsVisible(true);
    // The menu is rebuilt whole on each change rather than patched entry by entry.
    connect(&recientes_, &CFicherosRecientes::Cambiada, this, &CMenuRecientes::Rehacer);
    Rehacer();
}

void CMenuRecientes::Rehacer() {
    // clear() also deletes the actions the menu owns, and their connections go with them.
    clear();
    const QStringList& lista = recientes_.Lista();
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const QString& ruta = lista[i];
        // "&" in a name would be taken as a shortcut mark.
        QString nombre = QFileInfo(ruta).fileName();
        nombre.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The name goes in last, so a "%1" inside a file name is not taken for a placeholder.
        QAction* entrada = addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(nombre));
        const QString completa = QDir::toNativeSeparators(ruta);
        entrada->setToolTip(completa);
        entrada->setStatusTip(completa);
        entrada->setData(ruta);
        // `ruta` is captured by value because the list it refers to can change before the click.
        connect(entrada, &QAction::triggered, this, [this, ruta] { emit Elegido(ruta); });
    }
    // Greys out the submenu's own entry in its parent menu.
    menuAction()->setEnabled(!lista.isEmpty());
}
