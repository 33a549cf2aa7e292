/*
 * Returns the fixed Java sources for the template menu, the scratch file and the sum example. Each
 * is a byte-string list with one element per line, built fresh on each call. The callers take the
 * bytes as UTF-8 and join or add the lines as given. Each list ends with an empty element, so
 * joining with a newline after every line leaves a blank last line.
 */
#include "templates/code_templates.h"

namespace code_templates {

// "\\n" puts a backslash and an n into the Java text, so the Java println prints an extra line
// break after the underline. The final next() call blocks until a word is typed.
QByteArrayList console_lines() {
    return {
        "//Шаблон ",
        "import java.util.Scanner; ",
        "public class Shablon{",
        "   public static void main(String[] args){",
        "      System.out.println(\"_________________________________\\n\");",
        "      //Ваш код ",
        "      System.out.println(\"Шаблон программы!\");",
        "      //Остановка закрытия окна ",
        "      Scanner sc_stop = new Scanner(System.in);",
        "      System.out.println(\"_________________________________\\n\");",
        "      char cr = sc_stop.next().charAt(0);",
        "   } ",
        "}",
        "",
    };
}

// The public class is named first, as Java requires for a public class in first.java, the file
// SpeedButton17Click writes. nextLine then waits for Enter before the program ends.
QByteArrayList scratch_lines() {
    return {
        "//Шаблон ",
        "import java.util.Scanner; ",
        "public class first{",
        "   public static void main(String[] args){",
        "",
        "      //Ваш код ",
        "      System.out.println(\"Шаблон программы!\");",
        "      //Остановка закрытия окна ",
        "      Scanner s = new Scanner(System.in);",
        "      s.nextLine();",
        "   } ",
        "}",
        "",
    };
}

// The sum is printed as "" + (a+b), which turns the int into a string: input 2 and 3 prints 5. The
// second line holds two spaces and is kept as written.
QByteArrayList sum_lines() {
    return {
        "// Сумма двух целых чисел ",
        "  ",
        "import java.util.Scanner;",
        "",
        "public class Sum {",
        "",
        "    public static void main(String[] args) {",
        "",
        "        Scanner in = new Scanner(System.in);",
        "",
        "        int a = in.nextInt(); ",
        "        int b = in.nextInt();",
        "",
        "        System.out.println(\"\" + (a+b));",
        "    }",
        "}",
        "",
    };
}

// HelloWorldGUI is not public, so Java accepts it under any file name. The window is built on the
// Swing event thread through invokeLater, and the two tab-indented lines keep their tabs.
QByteArrayList window_lines() {
    return {
        "//Шаблон ",
        "  import javax.swing.*; ",
        "import java.awt.*; ",
        "    ",
        "class HelloWorldGUI { ",
        "    private static void createAndShowGUI() { ",
        "        JFrame frame = new JFrame(\"HelloWorldGUI\"); ",
        "\t\tframe.setSize(150, 200);",
        "\t\tframe.setLocation(150, 150);",
        "        frame.setDefaultCloseOperation(JFrame.EXIT_ON_CLOSE); ",
        "        frame.setLayout(new FlowLayout(FlowLayout.CENTER)); ",
        "        ",
        "        JLabel label1 = new JLabel(\"Привет народ!!!\"); ",
        "        frame.add(label1); ",
        "        JLabel label2 = new JLabel(\"HelloWorldGUI\"); ",
        "        frame.add(label2); ",
        "        frame.setVisible(true); ",
        "    } ",
        "  ",
        "    public static void main(String[] args) { ",
        "        SwingUtilities.invokeLater(new Runnable() { ",
        "            public void run() { ",
        "                createAndShowGUI();",
        "            }",
        "        }); ",
        "    }",
        "}",
        " ",
        "",
    };
}

// Adjacent string literals join at compile time, so each split println line stays one element of
// the list. When launch runs the application, it calls init, start and stop in that order, so both
// messages appear around the window's life.
QByteArrayList fx_lines() {
    return {
        "//Шаблон ",
        "import javafx.application.Application;",
        "import javafx.geometry.Pos;",
        "import javafx.scene.Scene;",
        "import javafx.scene.control.Label;",
        "import javafx.stage.Stage;",
        "",
        "public class HelloWorldApplicationFX extends Application {",
        "",
        "    @Override",
        "    public void init() throws Exception {",
        "        super.init();",
        "        System.out.println(\"Inside init() method! Perform necessary initializations "
        "here.\");",
        "    }",
        "    //-------------------------------------------------------------",
        "    @Override",
        "    public void start(Stage primaryStage) throws Exception {",
        "        Label label = new Label(\"Hello World\");",
        "        label.setAlignment(Pos.CENTER);",
        "        Scene scene = new Scene(label, 500, 350);",
        "        primaryStage.setTitle(\"Hello World Application\");",
        "        primaryStage.setScene(scene);",
        "        primaryStage.show();",
        "    }",
        "    //-------------------------------------------------------------",
        "    @Override",
        "    public void stop() throws Exception {",
        "        super.stop();",
        "        System.out.println(\"Inside stop() method! Destroy resources. Perform "
        "Cleanup.\");",
        "    }",
        "    //-------------------------------------------------------------",
        "    public static void main(String[] args) {",
        "        launch(args);",
        "    }",
        "}",
        "",
    };
}

QByteArrayList input_output_lines() {
    return {
        "//Требуется сложить два целых числа А и В. ",
        "import java.util.*;",
        "import java.io.*;",
        "",
        "public class Main {",
        "    PrintWriter pw;",
        "    Scanner sc;",
        "",
        "    public static void main(String[] args) throws FileNotFoundException {",
        "        new Main().run();",
        "    }",
        "",
        "    public void run() throws FileNotFoundException {",
        "        sc = new Scanner(new File(\"input.txt\"));",
        "        int a = sc.nextInt();",
        "        int b = sc.nextInt();",
        "        int c = a + b;",
        "        String s = Integer.toString(c);",
        "        pw = new PrintWriter(new File(\"output.txt\"));",
        "        pw.println(s);",
        "        pw.close();",
        "    }",
        "}",
        "",
    };
}

// The applet tag sits inside a Java comment, so the compiler ignores it. The class must be public
// and extend Applet, and paint draws the string at x 20, y 100.
QByteArrayList applet_lines() {
    return {
        "//Шаблон ",
        "/*",
        " Пример Базового Java-Апплета",
        "*/",
        "import java.applet.Applet;",
        "import java.awt.Graphics;",
        "",
        "/*",
        "<applet code=\"BasicAppletExample\" width=400 height=200>",
        "</applet>",
        "*/",
        "",
        "public class BasicAppletExample extends Applet {",
        "    public void paint(Graphics g) {",
        "        g.drawString(\"This is my First Applet\", 20, 100);",
        "    }",
        "}",
        "",
    };
}

} // namespace code_templates
