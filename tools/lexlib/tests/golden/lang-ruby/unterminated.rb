class Open
  def m
    s = 1
  end
=begin
documentation without its end
