/*
 * Gives each control and handler of the main window and of the Jar+ window a typed constant whose
 * text is the name it stands for. SystemName wraps a pointer to that text. Two tag types make
 * control ids and handler ids distinct types, so one cannot be passed where the other is wanted.
 * Ids compare and hash by their characters, not by pointer, so they work as QHash keys, and equal
 * texts match wherever they were spelled. The macros turn each identifier into its own text and
 * are undefined at the end, so they reach no other file.
 */
#pragma once

#include <QHashFunctions>
#include <QString>

#include <cstring>

// The system names of the main window's controls and of the handlers they run, each written
// once, as named constants. The command table, the handler maps, the windows and the tests name
// a control or a handler only through these, so a misspelt name does not compile, and a
// renamed handler is renamed everywhere at once.

template <typename Tag> class SystemName {
public:
    // A default-made id keeps the empty text of text_, so isEmpty() holds; for a HandlerId this is
    // the id that names no handler.
    constexpr SystemName() = default;
    // Only the constants below are made from text.
    constexpr explicit SystemName(const char* text) : text_(text) {}

    // The pointer is the one the id was made with. For the constants below it points at a string
    // literal, which lives for the whole program, so it may be kept.
    const char* text() const { return text_; }
    // Latin-1 decoding reads each byte as one character; the names here are plain ASCII
    // identifiers, so the text comes through unchanged.
    QString toString() const { return QString::fromLatin1(text_); }
    // Looks only at the first character, so an id is empty exactly when its text is "".
    bool isEmpty() const { return *text_ == 0; }

    // Compares the characters, not the pointers, so the same name spelled in two places is one id.
    // Both sides must share the tag, so a ControlId never compares with a HandlerId. Because only
    // the text counts, cmd::BitBtn2 equals cmd::form2::BitBtn2.
    friend bool operator==(SystemName a, SystemName b) {
        return std::strcmp(a.text_, b.text_) == 0;
    }
    // Hashes the same Latin-1 characters that operator== compares, so equal ids always hash alike,
    // as QHash requires; the seed is passed through.
    friend size_t qHash(SystemName name, size_t seed = 0) {
        return qHash(QLatin1String(name.text_), seed);
    }

private:
    // Starts as a literal empty string rather than null, so text(), isEmpty(), == and qHash can
    // all read a default-made id.
    const char* text_ = "";
};

// A control of the main window (a button, a menu, a menu item, a separator, a panel or menu that
// holds them), by its object name.
using ControlId = SystemName<struct ControlTag>;
// A handler, by its system name ("SpeedButton2Click"); the empty id names none.
using HandlerId = SystemName<struct HandlerTag>;

// Each constant is spelled once: its name is its text.
// clang-format off
#define VARMO_CONTROL(name) inline constexpr ControlId name{#name}
// #name turns the identifier into its text, so VARMO_HANDLER(BitBtn5Click) becomes inline
// constexpr HandlerId BitBtn5Click{"BitBtn5Click"}. Being inline, each constant is one object in
// every file that includes this header.
#define VARMO_HANDLER(name) inline constexpr HandlerId name{#name}
// clang-format on

namespace cmd {

// The main window's controls, in the order of the command table; first the places that hold
// them: the toolbar, the input/output panel's buttons, the menu bar and the editor's popup menu.
VARMO_CONTROL(Panel1);
VARMO_CONTROL(Panel5);
VARMO_CONTROL(MainMenu1);
VARMO_CONTROL(PopupMenu1);
VARMO_CONTROL(SpeedButton17);
VARMO_CONTROL(SpeedButton4);
VARMO_CONTROL(SpeedButton7);
VARMO_CONTROL(BitBtn5);
VARMO_CONTROL(SpeedButton8);
VARMO_CONTROL(BitBtn2);
VARMO_CONTROL(BitBtn3);
VARMO_CONTROL(SpeedButton15);
VARMO_CONTROL(SpeedButton3);
VARMO_CONTROL(SpeedButton18);
VARMO_CONTROL(SpeedButton19);
VARMO_CONTROL(SpeedButton6);
VARMO_CONTROL(SpeedButton2);
VARMO_CONTROL(BitBtn8);
VARMO_CONTROL(SpeedButton16);
VARMO_CONTROL(SpeedButton1);
VARMO_CONTROL(BitBtn6);
VARMO_CONTROL(BitBtn7);
VARMO_CONTROL(SpeedButton5);
VARMO_CONTROL(SpeedButton13);
VARMO_CONTROL(Button2);
VARMO_CONTROL(Button3);
VARMO_CONTROL(BitBtn4);
VARMO_CONTROL(SpeedButton14);
VARMO_CONTROL(SpeedButton9);
VARMO_CONTROL(SpeedButton10);
VARMO_CONTROL(SpeedButton11);
VARMO_CONTROL(SpeedButton12);
// Some of the controls named below have no handler constant of their own, among them
// MainMenu1_File, MenuItem5 and every separator, so their ids appear only in this list.
VARMO_CONTROL(MainMenu1_File);
VARMO_CONTROL(MenuItem5);
VARMO_CONTROL(MenuItem84);
VARMO_CONTROL(MenuItem10);
VARMO_CONTROL(MenuItem11);
VARMO_CONTROL(MenuItem45);
VARMO_CONTROL(MenuItem46);
VARMO_CONTROL(MenuItem47);
VARMO_CONTROL(MenuItem63);
VARMO_CONTROL(MenuItem64);
VARMO_CONTROL(MainMenu1_File_Open);
VARMO_CONTROL(MainMenu1_File_Save);
VARMO_CONTROL(MainMenu1_File_SaveAs);
VARMO_CONTROL(MenuItem9);
VARMO_CONTROL(MainMenu1_Edit);
VARMO_CONTROL(MenuItem51);
VARMO_CONTROL(MenuItem52);
VARMO_CONTROL(MenuItem1);
VARMO_CONTROL(MenuItem2);
VARMO_CONTROL(MenuItem3);
VARMO_CONTROL(MenuItem61);
VARMO_CONTROL(MenuItem62);
VARMO_CONTROL(MainMenu1_Edit_Separator1);
VARMO_CONTROL(MainMenu1_Edit_Find);
VARMO_CONTROL(MainMenu1_Edit_Replace);
VARMO_CONTROL(MainMenu1_Edit_GoToLine);
VARMO_CONTROL(MainMenu1_Edit_Reindent);
VARMO_CONTROL(MainMenu1_Edit_Explain);
VARMO_CONTROL(MenuItem76);
VARMO_CONTROL(MenuItem99);
VARMO_CONTROL(MenuItem80);
VARMO_CONTROL(MenuItem95);
VARMO_CONTROL(MainMenu1_Insert_Separator1);
VARMO_CONTROL(MenuItem82);
VARMO_CONTROL(MainMenu1_Insert_Separator2);
VARMO_CONTROL(MenuItem79);
VARMO_CONTROL(MainMenu1_Insert_Separator3);
VARMO_CONTROL(MenuItem81);
VARMO_CONTROL(MenuItem83);
VARMO_CONTROL(MainMenu1_Insert_Separator4);
VARMO_CONTROL(MenuItem85);
VARMO_CONTROL(MenuItem86);
VARMO_CONTROL(MenuItem87);
VARMO_CONTROL(MenuItem88);
VARMO_CONTROL(MainMenu1_Insert_Separator5);
VARMO_CONTROL(MenuItem89);
VARMO_CONTROL(MenuItem90);
VARMO_CONTROL(MenuItem91);
VARMO_CONTROL(MainMenu1_Insert_Separator6);
VARMO_CONTROL(MenuItem92);
VARMO_CONTROL(MenuItem93);
VARMO_CONTROL(MenuItem94);
VARMO_CONTROL(MainMenu1_Insert_Separator7);
VARMO_CONTROL(MenuItem96);
VARMO_CONTROL(MainMenu1_Insert_Separator8);
VARMO_CONTROL(MenuItem97);
VARMO_CONTROL(MainMenu1_View);
VARMO_CONTROL(MenuItem43);
VARMO_CONTROL(MenuItem44);
VARMO_CONTROL(MenuItem12);
VARMO_CONTROL(MainMenu1_Compile_Compile);
VARMO_CONTROL(MainMenu1_Compile_CompileRun);
VARMO_CONTROL(MenuItem21);
VARMO_CONTROL(MenuItem49);
VARMO_CONTROL(MenuItem22);
VARMO_CONTROL(MenuItem33);
VARMO_CONTROL(MenuItem32);
VARMO_CONTROL(MenuItem101);
VARMO_CONTROL(MenuItem13);
VARMO_CONTROL(MenuItem72);
VARMO_CONTROL(MenuItem73);
VARMO_CONTROL(MenuItem102);
VARMO_CONTROL(MainMenu1_Run_RunClass);
VARMO_CONTROL(MenuItem34);
VARMO_CONTROL(MenuItem35);
VARMO_CONTROL(MenuItem36);
VARMO_CONTROL(MenuItem48);
VARMO_CONTROL(MainMenu1_Run_Separator1);
VARMO_CONTROL(MainMenu1_Run_Debug);
VARMO_CONTROL(MainMenu1_Debug_Breakpoint);
VARMO_CONTROL(MainMenu1_Debug_Start);
VARMO_CONTROL(MainMenu1_Debug_StepInto);
VARMO_CONTROL(MainMenu1_Debug_StepOver);
VARMO_CONTROL(MainMenu1_Debug_StepOut);
VARMO_CONTROL(MainMenu1_Debug_StepBack);
VARMO_CONTROL(MainMenu1_Debug_StepForward);
VARMO_CONTROL(MainMenu1_Debug_Pause);
VARMO_CONTROL(MainMenu1_Debug_End);
VARMO_CONTROL(MainMenu1_Build);
VARMO_CONTROL(MainMenu1_Build_Jar);
VARMO_CONTROL(MainMenu1_Build_AddToJar);
VARMO_CONTROL(MainMenu1_Build_Separator1);
VARMO_CONTROL(MainMenu1_Build_Manifest);
VARMO_CONTROL(MenuItem77);
VARMO_CONTROL(MenuItem109);
VARMO_CONTROL(MenuItem78);
VARMO_CONTROL(MenuItem110);
VARMO_CONTROL(MainMenu1_Build_Separator2);
VARMO_CONTROL(MenuItem100);
VARMO_CONTROL(MainMenu1_Build_Separator3);
VARMO_CONTROL(MenuItem107);
VARMO_CONTROL(MenuItem15);
VARMO_CONTROL(MenuItem75);
VARMO_CONTROL(MenuItem30);
VARMO_CONTROL(MainMenu1_Utilities_FontLarger);
VARMO_CONTROL(MainMenu1_Utilities_FontSmaller);
VARMO_CONTROL(MenuItem50);
VARMO_CONTROL(MainMenu1_Settings);
VARMO_CONTROL(MainMenu1_Settings_Parameters);
VARMO_CONTROL(MenuItem74);
VARMO_CONTROL(MenuItem41);
VARMO_CONTROL(MainMenu1_About);
VARMO_CONTROL(MenuItem98);
VARMO_CONTROL(MenuItem105);
VARMO_CONTROL(MainMenu1_About_Separator1);
VARMO_CONTROL(MenuItem26);
VARMO_CONTROL(MenuItem27);
VARMO_CONTROL(PopupMenu1_Cut);
VARMO_CONTROL(PopupMenu1_Copy);
VARMO_CONTROL(PopupMenu1_Paste);
VARMO_CONTROL(PopupMenu1_Delete);
VARMO_CONTROL(PopupMenu1_SelectAll);
VARMO_CONTROL(PopupMenu1_Separator1);
VARMO_CONTROL(PopupMenu1_Redo);
VARMO_CONTROL(PopupMenu1_Undo);
VARMO_CONTROL(PopupMenu1_Separator2);
VARMO_CONTROL(MenuItem70);
VARMO_CONTROL(PopupMenu1_RunClass);
VARMO_CONTROL(MenuItem71);
VARMO_CONTROL(PopupMenu1_Separator3);
VARMO_CONTROL(MenuItem106);
VARMO_CONTROL(MenuItem108);
VARMO_CONTROL(PopupMenu1_Separator4);
VARMO_CONTROL(MenuItem103);
VARMO_CONTROL(MenuItem104);
VARMO_CONTROL(PopupMenu1_Separator5);
VARMO_CONTROL(MenuItem19);
VARMO_CONTROL(MenuItem29);
VARMO_CONTROL(PopupMenu1_Separator6);
VARMO_CONTROL(PopupMenu1_FontLarger);
VARMO_CONTROL(PopupMenu1_FontSmaller);

// The handlers the main window's controls run.
VARMO_HANDLER(SpeedButton17Click);
VARMO_HANDLER(SpeedButton4Click);
VARMO_HANDLER(SpeedButton7Click);
VARMO_HANDLER(BitBtn5Click);
VARMO_HANDLER(SpeedButton8Click);
VARMO_HANDLER(BitBtn2Click);
VARMO_HANDLER(BitBtn3Click);
VARMO_HANDLER(SpeedButton15Click);
VARMO_HANDLER(SpeedButton3Click);
VARMO_HANDLER(SpeedButton18Click);
VARMO_HANDLER(SpeedButton19Click);
VARMO_HANDLER(SpeedButton6Click);
VARMO_HANDLER(SpeedButton2Click);
VARMO_HANDLER(BitBtn8Click);
VARMO_HANDLER(SpeedButton16Click);
VARMO_HANDLER(SpeedButton1Click);
VARMO_HANDLER(BitBtn6Click);
VARMO_HANDLER(BitBtn7Click);
VARMO_HANDLER(SpeedButton5Click);
VARMO_HANDLER(SpeedButton13Click);
VARMO_HANDLER(Button2Click);
VARMO_HANDLER(Button3Click);
VARMO_HANDLER(BitBtn4Click);
VARMO_HANDLER(SpeedButton14Click);
// SpeedButton9 and SpeedButton10 are controls without a handler constant, so this list goes from
// SpeedButton14Click straight to SpeedButton11Click.
VARMO_HANDLER(SpeedButton11Click);
VARMO_HANDLER(SpeedButton12Click);
VARMO_HANDLER(MenuItem84Click);
VARMO_HANDLER(MenuItem10Click);
VARMO_HANDLER(MenuItem11Click);
VARMO_HANDLER(MenuItem45Click);
VARMO_HANDLER(MenuItem46Click);
VARMO_HANDLER(MenuItem47Click);
VARMO_HANDLER(MenuItem63Click);
VARMO_HANDLER(MenuItem9Click);
VARMO_HANDLER(MenuItem51Click);
VARMO_HANDLER(MenuItem52Click);
VARMO_HANDLER(MenuItem1Click);
VARMO_HANDLER(MenuItem2Click);
VARMO_HANDLER(MenuItem3Click);
VARMO_HANDLER(MenuItem61Click);
VARMO_HANDLER(MenuItem62Click);
VARMO_HANDLER(MainMenu1_Edit_FindClick);
VARMO_HANDLER(MainMenu1_Edit_ReplaceClick);
VARMO_HANDLER(MainMenu1_Edit_GoToLineClick);
VARMO_HANDLER(MainMenu1_Edit_ReindentClick);
VARMO_HANDLER(MainMenu1_Edit_ExplainClick);
VARMO_HANDLER(MenuItem99Click);
VARMO_HANDLER(MenuItem80Click);
VARMO_HANDLER(MenuItem95Click);
VARMO_HANDLER(MenuItem82Click);
VARMO_HANDLER(MenuItem79Click);
VARMO_HANDLER(MenuItem81Click);
VARMO_HANDLER(MenuItem83Click);
VARMO_HANDLER(MenuItem85Click);
VARMO_HANDLER(MenuItem86Click);
VARMO_HANDLER(MenuItem87Click);
VARMO_HANDLER(MenuItem88Click);
VARMO_HANDLER(MenuItem89Click);
VARMO_HANDLER(MenuItem90Click);
VARMO_HANDLER(MenuItem91Click);
VARMO_HANDLER(MenuItem92Click);
VARMO_HANDLER(MenuItem93Click);
VARMO_HANDLER(MenuItem94Click);
VARMO_HANDLER(MenuItem96Click);
VARMO_HANDLER(MenuItem97Click);
VARMO_HANDLER(MenuItem43Click);
VARMO_HANDLER(MenuItem44Click);
VARMO_HANDLER(MenuItem101Click);
VARMO_HANDLER(MenuItem102Click);
// No BitBtn1 control exists in cmd itself. This id's text equals that of form2::BitBtn1Click, so
// the two compare equal and hash alike, and they stay apart only when they are kept in separate
// maps.
VARMO_HANDLER(BitBtn1Click);
VARMO_HANDLER(MenuItem77Click);
VARMO_HANDLER(MenuItem109Click);
VARMO_HANDLER(MenuItem78Click);
VARMO_HANDLER(MenuItem110Click);
VARMO_HANDLER(MenuItem100Click);
VARMO_HANDLER(MenuItem107Click);
VARMO_HANDLER(MenuItem75Click);
VARMO_HANDLER(MenuItem30Click);
VARMO_HANDLER(MenuItem50Click);
VARMO_HANDLER(MenuItem74Click);
VARMO_HANDLER(MenuItem41Click);
VARMO_HANDLER(MenuItem98Click);
VARMO_HANDLER(MenuItem105Click);
VARMO_HANDLER(MenuItem26Click);
VARMO_HANDLER(MenuItem27Click);
VARMO_HANDLER(MenuItem19Click);
VARMO_HANDLER(MenuItem29Click);
// The debugger's commands (the end of debugging is not the editing command Stop).
VARMO_HANDLER(MainMenu1_Debug_BreakpointClick);
VARMO_HANDLER(MainMenu1_Debug_StartClick);
VARMO_HANDLER(MainMenu1_Debug_StepIntoClick);
VARMO_HANDLER(MainMenu1_Debug_StepOverClick);
VARMO_HANDLER(MainMenu1_Debug_StepOutClick);
VARMO_HANDLER(MainMenu1_Debug_StepBackClick);
VARMO_HANDLER(MainMenu1_Debug_StepForwardClick);
VARMO_HANDLER(MainMenu1_Debug_PauseClick);
VARMO_HANDLER(MainMenu1_Debug_EndClick);

// The Jar+ window (TForm2): its buttons and the handlers of the list commands.
namespace form2 {
// These share their texts with cmd::BitBtn2 and cmd::Button2. The namespace keeps the C++ names
// apart, but as ids they are equal, so a lookup that mixes both windows' ids cannot tell them
// apart.
VARMO_CONTROL(BitBtn1);
VARMO_CONTROL(BitBtn2);
VARMO_CONTROL(Button2);
// The only handler in form2 whose name is not a control's name followed by Click.
VARMO_HANDLER(FormActivate);
VARMO_HANDLER(BitBtn1Click);
VARMO_HANDLER(BitBtn2Click);
VARMO_HANDLER(Button2Click);
} // namespace form2

} // namespace cmd

#undef VARMO_CONTROL
#undef VARMO_HANDLER
