sql = <<-SQL
  SELECT * FROM t
x = "never closed
