/*
 * Puts fixed Java snippets into a SourceEditor as whole new lines, and holds the table that ties
 * each "Вставить" menu handler to its lines and place. A caller takes a Snippet from snippet_table
 * and hands its lines and place to insert_snippet. The editor's text is changed only through its
 * line calls, between one begin/end undo pair.
 */
#include "editing/snippets.h"

#include "editor/SourceEditor.h"

void insert_snippet(SourceEditor& editor, const QByteArrayList& lines, SnippetPlace place) {
    // Everything up to endUndoAction is one undo step, so a single undo removes the whole snippet
    // and the added empty lines. The begin and end calls must stay paired, with no early return
    // between them.
    editor.beginUndoAction();
    // An empty text first gets one line, so the line-based indexes below refer to an existing
    // line.
    if (editor.lineCount() == 0)
        editor.addLine(QByteArray());
    // The caret's line is read before the extra empty line goes in at the end. Appending at the
    // end leaves that value unchanged.
    const int caret = editor.caretLine();
    editor.addLine(QByteArray());
    // SecondLine keeps index 1. BelowCaret uses the caret's line value c, and TwoBelowCaret uses c
    // + 1.
    int at = 1; // 0-based index of line 2
    if (place == SnippetPlace::BelowCaret)
        at = caret;
    else if (place == SnippetPlace::TwoBelowCaret)
        at = caret + 1;
    for (const QByteArray& line : lines)
        editor.insertLine(at++, line);
    editor.endUndoAction();
}

const QList<Snippet>& snippet_table() {
    using P = SnippetPlace;
    // The table is built once, on the first call, and the returned reference stays valid for the
    // rest of the run. Entry order is menu order. Blank and padded lines such as "   " are part of
    // the snippets and are inserted as they are.
    static const QList<Snippet> table = {
        {cmd::MenuItem99Click, P::TwoBelowCaret, {"/*", "   ", "*/"}},
        {cmd::MenuItem80Click, P::SecondLine, {"import java.util.Scanner;", "   "}},
        {cmd::MenuItem95Click, P::SecondLine, {"import java.util.ArrayList;", "   "}},
        {cmd::MenuItem82Click, P::BelowCaret, {"public class first{  }", "   "}},
        {cmd::MenuItem79Click,
         P::BelowCaret,
         {"  public static void main(String[] args){ }", "   "}},
        {cmd::MenuItem81Click, P::BelowCaret, {"    Scanner s = new Scanner(System.in);", "   "}},
        {cmd::MenuItem83Click,
         P::BelowCaret,
         {"    System.out.println(\"Шаблон программы!\");", "   "}},
        {cmd::MenuItem85Click,
         P::BelowCaret,
         {"int num1 = 6;", "int num2 = 4;", "if(num1>num2){",
          "    System.out.println(\"Первое число больше второго\");", "}"}},
        {cmd::MenuItem86Click,
         P::BelowCaret,
         {"int num1 = 6;", "int num2 = 4;", "if(num1>num2){",
          "    System.out.println(\"Первое число больше второго\");", "}", "else{ ",
          "    System.out.println(\"Первое число меньше второго\");", "} "}},
        {cmd::MenuItem87Click,
         P::BelowCaret,
         {"int num1 = 6;", "int num2 = 8;", "if(num1>num2){",
          "    System.out.println(\"Первое число больше второго\");", "}", "else if(num1<num2){ ",
          "    System.out.println(\"Первое число меньше второго\");", "} ", "else{  ",
          "    System.out.println(\"Числа равны\"); ", "} "}},
        {cmd::MenuItem88Click,
         P::BelowCaret,
         {"int num = 8;", "int num2 = 8;", "switch(num){", "",
          "case 1: ", "    System.out.println(\"число равно 1\"); ", "    break;",
          "case 8:", "    System.out.println(\"число равно 8\");", "    num++; ", "    break; ",
          "case 9: ", "    System.out.println(\"число равно 9\");", "    break; ",
          "default: ", "    System.out.println(\"число не равно 1, 8, 9\"); ", "} "}},
        {cmd::MenuItem89Click,
         P::BelowCaret,
         {"int num = 8;", "for (int i = 1; i < 9; i++){ ",
          "    System.out.printf(\"Квадрат числа %d равен %d \\n\", i, i * i); ", "} "}},
        {cmd::MenuItem90Click,
         P::BelowCaret,
         {"int j = 7;", "while (j > 0){ ", " ", "    System.out.println(j);", "    j--; ", "} "}},
        {cmd::MenuItem91Click,
         P::BelowCaret,
         {"int j = 7;", "do{", "    System.out.println(j);", "    j--;", "}while (j > 0);"}},
        {cmd::MenuItem92Click,
         P::TwoBelowCaret,
         {"int[] nums2 = new int[5];   // массив из 5 чисел", "   "}},
        {cmd::MenuItem93Click,
         P::TwoBelowCaret,
         {"int[] nums = new int[] { 1, 2, 3, 5 }; ", "   "}},
        {cmd::MenuItem94Click,
         P::TwoBelowCaret,
         {"int[][][] nums3 = new int[2][3][4]; //Объявление трехмерного массива ", "   "}},
        {cmd::MenuItem96Click,
         P::TwoBelowCaret,
         {"ArrayList<String> people = new ArrayList<String>();",
          "  // добавим в список ряд элементов", "  people.add(\"Tom\");"}},
        {cmd::MenuItem97Click,
         P::TwoBelowCaret,
         {"StringBuffer strBuffer = new StringBuffer(\"hello\");",
          "  // Метод append() добавляет подстроку в конец StringBuffer",
          "  strBuffer.append(\" world\");",
          "  System.out.println(strBuffer.toString()); // hello world"}},
    };
    return table;
}
