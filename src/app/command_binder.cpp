#include "app/command_binder.h"

#include "app/TForm1.h"
#include "app/command_table.h"
#include "core/Workbench.h"

#include <QAction>

void bind_commands(TForm1& form, Workbench& bench, const HandlerMap& handlers) {
    for (const CommandEntry& entry : command_table()) {
        QAction* action = form.command(entry.name);
        if (!action || entry.handler.isEmpty())
            continue;
        const auto handler = handlers.value(entry.handler);
        action->setEnabled(bool(handler));
        if (!handler)
            continue;
        std::function<void()> andThen;
        if (!entry.andThen.isEmpty())
            andThen = handlers.value(entry.andThen);
        QObject::connect(action, &QAction::triggered, &form, [&bench, handler, andThen] {
            bench.run([&] {
                handler();
                if (andThen)
                    andThen();
            });
        });
    }
}
