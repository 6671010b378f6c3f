object LexBroken: TLibSyntAnalyzer
  Extentions = 'x'
  NoSuchProperty = 1
end
