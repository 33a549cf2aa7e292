package app.demo;

import java.util.Scanner;

/* A first program: greets the pupil and waits for Enter. */
public class Hello {
    @SuppressWarnings("unused")
    public static void main(String[] args) {
        int count = 3;
        char mark = '!';
        System.out.println("Привет, мир" + mark); // greeting
        for (int i = 0; i < count; i++) {
            System.out.println(i * 2.5);
        }
        Scanner s = new Scanner(System.in);
        s.nextLine();
    }
}
