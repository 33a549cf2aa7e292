class A { String s = "no end
 char c = 'x
