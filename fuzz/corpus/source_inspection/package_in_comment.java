/* package fake.one; */
// package fake.two;
String s = "package fake.three;";
package real.one; // after
class A {}
