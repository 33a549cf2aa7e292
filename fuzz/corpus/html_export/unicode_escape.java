package p\u0061ck;
class A\u0042 { int \u0078 = 1; }
