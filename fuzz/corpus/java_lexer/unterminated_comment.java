class A { /* no end
 int x;
