#include "app/QtDialogs.h"

#include "core/SecondaryWindow.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QMessageBox>
#include <QPlainTextEdit>

namespace {

QString filter_text(const QString& name, const QString& pattern) {
    return name.contains(QLatin1Char('(')) ? name : QStringLiteral("%1 (%2)").arg(name, pattern);
}

std::optional<QString> run_file_dialog(QFileDialog& dialog, const QString& proposed) {
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (!proposed.isEmpty()) {
        const QFileInfo info(proposed);
        if (info.isAbsolute())
            dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

} // namespace

std::optional<QString> QtDialogs::openFile(const QString& filterName, const QString& pattern,
                                           const QString& proposed) {
    QFileDialog dialog(parent_);
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(filter_text(filterName, pattern));
    return run_file_dialog(dialog, proposed);
}

std::optional<QString> QtDialogs::saveFile(const QString& filterName, const QString& pattern,
                                           const QString& defaultSuffix, const QString& proposed) {
    QFileDialog dialog(parent_);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilter(filter_text(filterName, pattern));
    dialog.setDefaultSuffix(defaultSuffix);
    return run_file_dialog(dialog, proposed);
}

std::optional<QString> QtDialogs::chooseFolder(const QString& start) {
    QFileDialog dialog(parent_);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (!start.isEmpty())
        dialog.setDirectory(start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

void QtDialogs::error(const QString& text) {
    QMessageBox::critical(parent_, QStringLiteral("Ошибка"), text);
}

void QtDialogs::info(const QString& text) {
    QMessageBox::information(parent_, QStringLiteral("Varmo"), text);
}

std::optional<QString> QtDialogs::openFileInFolder(const QString& filterName,
                                                   const QString& pattern, const QString& folder) {
    QFileDialog dialog(parent_);
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(filter_text(filterName, pattern));
    if (pattern == QLatin1String("*.*")) {
        // Qt takes the patterns from the filter's text, and "*.*" would hide every name without
        // a dot ("logo", "README"), although the filter means all files. The label stays as it
        // is; the dialog's own file model is told to list everything.
        if (auto* model = dialog.findChild<QFileSystemModel*>()) {
            model->setNameFilters({});
            QObject::connect(&dialog, &QFileDialog::filterSelected, model,
                             [model] { model->setNameFilters({}); });
        }
    }
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<QString> QtDialogs::askText(const QString& title, const QString& label,
                                          const QString& proposed) {
    QInputDialog dialog(parent_);
    dialog.setObjectName(QStringLiteral("AskTextDialog"));
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(proposed);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Отмена"));
    fit_title(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> QtDialogs::askLongText(const QString& title, const QString& label) {
    QInputDialog dialog(parent_);
    dialog.setObjectName(QStringLiteral("AskLongTextDialog"));
    dialog.setOption(QInputDialog::UsePlainTextEditForTextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Отмена"));
    dialog.resize(640, 360);
    // Tab goes on to the buttons, as in every other field; a pasted text keeps its tabs.
    if (auto* field = dialog.findChild<QPlainTextEdit*>())
        field->setTabChangesFocus(true);
    fit_title(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}
