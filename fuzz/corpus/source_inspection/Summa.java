package org.school.lab; // урок 5

import java.util.Scanner;

/** Считает сумму. */
public class Сумма {
    @Override
    public String toString() { return "сумма \"" + 'x' + '\n'; }

    public static void main(String[] args) {
        Scanner in = new Scanner(System.in);
        int a = in.nextInt(), b = 0x1F, c = 1_000;
        double d = 1.5e-3;
        String t = """
            текст "в" блоке \"""
            """;
        System.out.println("Сумма: " + (a + b + c) + d + t);
    }
}
