/*
 * Holds the five examples of the project template browser and writes one of them into a preview
 * editor. titles() and example_lines() share one numbering: the title at list index i belongs to
 * example i + 1. The browser relies on this when it maps a chosen title to a number. show_example
 * fetches the lines and writes them through show, which lifts the editor's read-only state only
 * while writing. Each example is rebuilt on every call as a byte-string list, one element per
 * line.
 */
#include "templates/sampler_unit.h"

#include "editor/SourceEditor.h"

namespace sampler {

namespace {

// Both buttons report to the same object, and only the first one gets an action command. Without
// one, Swing uses the button's label, so a click on the second button gives "Второй". That is not
// "First", so the label shows the second message. The Java comments in the text are part of the
// example shown to the pupil.
QByteArrayList button_demo() {
    return {
        "// Демонстрация работы кнопок (Swing)",
        "import java.awt.*;",
        "import java.awt.event.*;",
        "import javax.swing.*;",
        "",
        "// Класс реализует интерфейс ActionListener:",
        "// он сам обрабатывает нажатия своих кнопок.",
        "class ButtonDemo implements ActionListener {",
        "    // Метка, в которой показывается результат нажатия",
        "    JLabel jlab;",
        "",
        "    ButtonDemo() {",
        "        // Создаём окно верхнего уровня с заголовком",
        "        JFrame jfrm = new JFrame(\"A Button Example\");",
        "",
        "        // Задаём для окна диспетчер компоновки FlowLayout",
        "        jfrm.setLayout(new FlowLayout());",
        "",
        "        // Задаём начальный размер окна",
        "        jfrm.setSize(300, 100);",
        "",
        "        // Программа завершается, когда окно закрывают",
        "        jfrm.setDefaultCloseOperation(JFrame.EXIT_ON_CLOSE);",
        "",
        "        // Создаём две кнопки",
        "        JButton jbtnFirst = new JButton(\"Первый\");",
        "        JButton jbtnSecond = new JButton(\"Второй\");",
        "",
        "        // Первой кнопке задаём команду действия \"First\"",
        "        jbtnFirst.setActionCommand(\"First\");",
        "",
        "        // Нажатия обеих кнопок получает этот объект",
        "        jbtnFirst.addActionListener(this);",
        "        jbtnSecond.addActionListener(this);",
        "",
        "        // Добавляем кнопки в окно",
        "        jfrm.add(jbtnFirst);",
        "        jfrm.add(jbtnSecond);",
        "",
        "        // Создаём метку с начальным текстом",
        "        jlab = new JLabel(\"Press a button. Press a button.\");",
        "",
        "        // Добавляем метку в окно",
        "        jfrm.add(jlab);",
        "",
        "        // Показываем окно",
        "        jfrm.setVisible(true);",
        "    }",
        "",
        "    // Обработка нажатия кнопки",
        "    public void actionPerformed(ActionEvent ae) {",
        "        // Команда действия говорит, какая кнопка нажата",
        "        if (ae.getActionCommand().equals(\"First\"))",
        "            jlab.setText(\"First button was pressed.\");",
        "        else",
        "            jlab.setText(\"Second button was pressed. \");",
        "    }",
        "",
        "    public static void main(String[] args) {",
        "        // Окно создаётся в потоке обработки событий Swing",
        "        SwingUtilities.invokeLater(new Runnable() {",
        "            public void run() {",
        "                new ButtonDemo();",
        "            }",
        "        });",
        "    }",
        "}",
        "",
    };
}

// MouseAdapter supplies empty bodies for every mouse method, so MouseL overrides only
// mouseClicked. Adapters.this names the outer frame from inside the inner class, which makes the
// frame the message dialog's parent. A click therefore shows the event's toString text in an
// information dialog.
QByteArrayList adapters() {
    return {
        "// Adapters.java",
        "// Использование адаптеров вместо интерфейсов",
        "import javax.swing.*;",
        "import java.awt.event.*;",
        "",
        "public class Adapters extends JFrame {",
        "    public Adapters() {",
        "        super(\"Adapters\");",
        "        // при закрытии окна - выход",
        "        setDefaultCloseOperation(EXIT_ON_CLOSE);",
        "        // регистрируем слушателя мыши",
        "        addMouseListener(new MouseL());",
        "        // размер, положение, и окно на экран",
        "        setSize(300, 300);",
        "        setLocation(200, 200);",
        "        setVisible(true);",
        "    }",
        "",
        "    // наследуем от адаптера и переопределяем только нужный метод",
        "    class MouseL extends MouseAdapter {",
        "        // следим за щелчками мыши в окне",
        "        @Override",
        "        public void mouseClicked(MouseEvent e) {",
        "            JOptionPane.showMessageDialog(",
        "                    Adapters.this,",
        "                    e.toString(),",
        "                    \"Нажатие мыши\",",
        "                    JOptionPane.INFORMATION_MESSAGE);",
        "        }",
        "    }",
        "",
        "    public static void main(String[] args) {",
        "        SwingUtilities.invokeLater(new Runnable() {",
        "            public void run() { new Adapters(); }",
        "        });",
        "    }",
        "}",
        "",
    };
}

// The loop runs for 10000 ms, and count / 10 turns the total into loops per second. For example,
// 600,000,000 loops print as 60,000,000, grouped in thousands by DecimalFormat. Integer division
// drops any remainder, so the figure is rounded down. The sum of roots is printed only when
// negative, which a sum of square roots never is.
QByteArrayList benchmark() {
    return {
        "import java.text.DecimalFormat;",
        "import java.util.Scanner;",
        "",
        "public class Benchmark {",
        "    public static void main(String[] args) {",
        "        System.out.println();",
        "        System.out.println();",
        "        System.out.println(\"Проверка быстродействия компьютера\");",
        "        System.out.println(\"Ждите...\");",
        "        long count = 0;",
        "        double x = 0;",
        "        long start = System.currentTimeMillis();",
        "        while (System.currentTimeMillis() - start < 10000) {",
        "            x += Math.sqrt(count);",
        "            count++;",
        "        }",
        "        DecimalFormat format = new DecimalFormat(\"###,###\");",
        "        System.out.println(format.format(count / 10) + \" циклов за одну секунду\");",
        "        // сумма корней нужна, чтобы оптимизатор не выбросил вычисления",
        "        if (x < 0) System.out.println(x);",
        "        // ожидание Enter: окно терминала не закроется раньше времени",
        "        Scanner sc = new Scanner(System.in);",
        "        sc.nextLine();",
        "    }",
        "}",
        "",
    };
}

// The public class must be saved as TextExample.java, as the Java comment says. The list ends with
// two lines of sixteen spaces and no empty element, so the preview's last two lines are blank but
// not empty.
QByteArrayList text_example() {
    return {
        "/*",
        " * Пример текстового узла в JavaFX",
        " *",
        " * Узел Text (javafx.scene.text.Text) показывает строку текста",
        " * в заданном месте сцены. Координаты x и y задают начало",
        " * базовой линии текста.",
        " * Сохраните этот код в файле с именем TextExample.java",
        " */",
        "",
        "import javafx.application.Application;",
        "import javafx.scene.Group;",
        "import javafx.scene.Scene;",
        "import javafx.scene.text.Text;",
        "import javafx.stage.Stage;",
        "",
        "public class TextExample extends Application {",
        "",
        "    @Override",
        "    public void start(Stage stage) {",
        "        // Создаём текстовый узел",
        "        Text text = new Text();",
        "",
        "        // Задаём текст",
        "        text.setText(\"Привет, как дела\");",
        "",
        "        // Задаём положение текста",
        "        text.setX(50);",
        "        text.setY(50);",
        "",
        "        // Помещаем текст в группу",
        "        Group root = new Group(text);",
        "",
        "        // Создаём сцену 600 x 300",
        "        Scene scene = new Scene(root, 600, 300);",
        "",
        "        // Заголовок окна",
        "        stage.setTitle(\"Sample Application\");",
        "",
        "        // Добавляем сцену в окно и показываем его",
        "        stage.setScene(scene);",
        "        stage.show();",
        "    }",
        "",
        "    public static void main(String[] args) {",
        "        launch(args);",
        "    }",
        "}",
        "                ",
        "                ",
    };
}

// Unlike the other examples, the label text starts with a space. The list ends with two
// single-space lines and no empty element. The label goes onto the frame's content pane and is
// centred through SwingConstants.CENTER.
QByteArrayList swing_demo() {
    return {
        "// Пример swing JLabel.",
        "// Метка JLabel показывает текст в окне.",
        "",
        "import javax.swing.*;",
        "",
        "class SwingDemo {",
        "",
        "    SwingDemo() {",
        "",
        "        // Создаём новый контейнер JFrame",
        "        JFrame jfrm = new JFrame(\"A Simple Swing Program\");",
        "",
        "        // Задаём начальные размеры окна",
        "        jfrm.setSize(400, 100);",
        "",
        "        // Задаём положение окна",
        "        jfrm.setLocation(100, 100);",
        "",
        "        // Программа завершается при закрытии окна",
        "        jfrm.setDefaultCloseOperation(JFrame.EXIT_ON_CLOSE);",
        "",
        "        // Создаём метку с текстом, выровненным по центру",
        "        JLabel jlab = new JLabel(\" Swing powers the modern Java GUI.\",",
        "                SwingConstants.CENTER);",
        "",
        "        // Добавляем метку на панель содержимого",
        "        jfrm.getContentPane().add(jlab);",
        "",
        "        // Показываем окно",
        "        jfrm.setVisible(true);",
        "    }",
        "",
        "    public static void main(String[] args) {",
        "        // Окно создаётся в потоке обработки событий",
        "        SwingUtilities.invokeLater(new Runnable() {",
        "            public void run() {",
        "                new SwingDemo();",
        "            }",
        "        });",
        "    }",
        "}",
        " ",
        " ",
    };
}

// The preview is read-only for the user, which also stops changes made through the editor's
// own operations; it is opened for the time of the writing.
void show(SourceEditor& preview, const QByteArrayList& lines) {
    // The editor's earlier state is kept so it can be restored afterwards: a writable editor
    // passed in stays writable.
    const bool readOnly = preview.isReadOnly();
    preview.setReadOnly(false);
    // The old lines are removed first, so an empty list leaves an empty preview.
    preview.clearLines();
    // Each element is handed to addLine in order, so the preview keeps the example's line order
    // and its blank lines.
    for (const QByteArray& line : lines)
        preview.addLine(line);
    preview.setReadOnly(readOnly);
}

} // namespace

// This order is the example numbering: index 0 is example 1 and index 4 is example 5. A title that
// is added or moved must follow its case in example_lines. The titles must also stay distinct,
// because the browser finds a title's number by looking up its text.
QStringList titles() {
    return {
        QStringLiteral("Демонстрация работы кнопок (Swing, команда Varmo-mini)"),
        QStringLiteral("Использование адаптеров вместо интерфейсов (Swing, команда Varmo-mini)"),
        QStringLiteral("Проверка быстродействия компьютера (Benchmark) (Console)"),
        QStringLiteral("Пример текстового узела в JavaFX (JavaFX) "
                       "(https://openjfx.io/javadoc/11/javafx.graphics/javafx/scene/text/"
                       "Text.html)"),
        QStringLiteral("Пример swing JLabel. (Swing) (Swing, команда Varmo-mini)"),
    };
}

// Maps a catalogue number, counting from 1 as the titles do, to its example's lines.
QByteArrayList example_lines(int number) {
    switch (number) {
    case 1:
        return button_demo();
    case 2:
        return adapters();
    case 3:
        return benchmark();
    case 4:
        return text_example();
    case 5:
        return swing_demo();
    default:
        // Any other number, 0 or 6 for instance, gives an empty list, which show turns into a
        // cleared preview.
        return {};
    }
}

void show_example(SourceEditor& preview, int number) {
    // The browser passes the chosen title's index in the full catalogue plus one; the read-only
    // state is restored after the writing.
    show(preview, example_lines(number));
}

} // namespace sampler
