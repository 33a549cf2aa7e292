class A { String s = """
  text \""" still
